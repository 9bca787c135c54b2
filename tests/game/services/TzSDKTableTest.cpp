// The bridge's whole operation table: for every operation, the Java method code and the
// boxed arguments it sends (in order and with their Java types), and what it returns.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "ServicesFixture.h"
#include "services/TzSDK.h"

namespace {

using Texts = std::vector<std::string>;

// One Java call the operation is expected to make. The bridge test compares it field by field with
// the call the recorder kept at the same position, so both the spelling and the place in the list
// matter.
struct ExpectedCall {
    // The Java method code, not the C++ operation's name. Several operations may share one:
    // openStoreApp and openGameAppStore both send TzOpSoA, and the callback setters that send
    // anything go through sbUCBFns with a different leading number.
    std::string method;
    // Each entry carries a type prefix, such as int:10, long:5000000000, float:3.5, text:placement
    // or texts:[adunitsA,adunitsB], so a right value boxed as the wrong type still fails. An empty
    // list means no arguments at all, which differs from one empty text: firebaseEventBatch with
    // only a name must send text:sName followed by a bare text: entry.
    std::vector<std::string> args;  // as engine::Describe writes them
};

// The scripted answer of the SDK for the row's method.
struct None {};
// A 32-bit answer. Rows use 7 where the operation hands the number through, because 7 cannot be
// mistaken for an empty answer or a flag, and 1 where the operation turns it into a bool.
struct Int {
    // Exactly 32 bits wide, so the scripted result is built from the int32_t type and not from the
    // wider one used by Long.
    int32_t v;
};
// A 64-bit answer, kept apart from Int so that the variant alternative alone decides which result
// type is scripted.
struct Long {
    // Rows use 9000000000, which does not fit in 32 bits. An operation that narrowed it on the way
    // would show 410065408 (9000000000 minus twice 4294967296) and fail the comparison.
    int64_t v;
};
// A text answer. The rows that use it expect the same word back, so the test shows that the text
// passes through unchanged.
struct Txt {
    // Not owned. The rows point it at string literals, which live as long as the program; a
    // pointer to a temporary string would dangle by the time the test runs.
    const char* v;
};
using Script = std::variant<None, Int, Long, Txt>;

// One row of the table and the parameter of both parameterized tests. The first test uses all the
// fields; the one without a backend needs only invoke, since its accepted answers do not depend on
// the row.
struct OpCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores. Overloads therefore get a suffix, as in showInterstitialGroup_none and
    // showInterstitialGroup_placement.
    const char* name;
    // Built by Run, which gives operations of different return types one common signature. The
    // sample arguments differ by position: numbers mostly run 10, 11, 12 from the first parameter
    // on and texts repeat a parameter name, so a swapped or dropped argument is visible. For
    // example getTzGlobalLeaderBoard takes 11 and 12 but sends only int:12.
    std::function<std::string()> invoke;  // calls the operation, shows its result
    // In the order they must be sent: setAdFetchCallBack registers number 54 before 53, and the
    // reverse order would fail. An empty list is a real expectation, namely that the operation
    // reaches no Java method, as for getAdvertisingId or loginAppleID.
    std::vector<ExpectedCall> calls;
    // One answer for the whole row, given to every distinct method in calls. Rows with more than
    // one call use None, so no row needs different answers for different calls.
    Script script;
    // The returned value as Shown writes it. Empty stands both for an operation that returns
    // nothing and for one that returns an empty text, such as getAppleUserID; the comparison does
    // not tell these two apart.
    std::string result;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the same
// namespace as OpCase. Without it a failing row would be printed as raw bytes. The getVersion row,
// for instance, prints as "getVersion: sends TzgVe(), answers 7".
void PrintTo(const OpCase& c, std::ostream* os) {
    *os << c.name << ":";
    // Said in words because the loop below prints nothing for such a row, and isCanRatePopup would
    // otherwise show only its answer. With this it reads "isCanRatePopup: sends nothing, answers
    // 0".
    if (c.calls.empty()) {
        *os << " sends nothing";
    }
    // Calls follow one another on the same line without a separator other than the leading space,
    // so setAdFetchCallBack shows two "sends sbUCBFns(...)" parts in sending order.
    for (const ExpectedCall& call : c.calls) {
        *os << " sends " << call.method << "(";
        // The separator goes before every argument but the first, so a call without arguments
        // closes as "shB()" and no trailing comma appears.
        for (size_t i = 0; i < call.args.size(); ++i) {
            *os << (i > 0 ? ", " : "") << call.args[i];
        }
        *os << ")";
    }
    // Skipped for an empty expected result, so a row for an operation that returns nothing ends
    // after its calls.
    if (!c.result.empty()) {
        *os << ", answers " << c.result;
    }
}

// Turns a result into text so that one string comparison serves bool, number and text operations
// alike. T is deduced from a const reference, so it carries no const or reference and the exact
// type checks below work.
template <class T>
std::string Shown(const T& v) {
    // The bool case must come before the numeric one, since std::to_string would accept a bool and
    // write 1. The choice is made at compile time; with a plain if, the std::to_string call would
    // also be compiled for std::string and fail.
    if constexpr (std::is_same_v<T, bool>) {
        // Words instead of digits make the return type part of the expectation: an operation
        // changed from bool to int would show 1 where its row says true.
        return v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Returned as it is, without quotes, so an empty answer stays an empty string and matches
        // rows whose result is empty.
        return v;
    } else {
        // Takes the remaining types, which in this table are integers of either width: 7 becomes
        // "7" and 9000000000 keeps all its digits. A type std::to_string cannot take, such as a C
        // string, stops the build here.
        return std::to_string(v);
    }
}

// Wraps an operation of any return type into a function that returns text, so that all rows fit
// the one type of OpCase::invoke. Nothing is called yet: the table is filled at program start,
// while the bridge is used only when a test calls the stored function.
template <class F>
std::function<std::string()> Run(F f) {
    // Captured by value because f is a parameter of Run and is gone once Run returns, whereas the
    // stored function is called much later, once in each of the two parameterized tests.
    return [f] {
        // The return type of the operation is asked without calling it. The branch has to be
        // resolved at compile time, because passing the result of a void call to Shown would not
        // compile.
        if constexpr (std::is_void_v<decltype(f())>) {
            // Run only for its effect on the bridge; what it sent is checked through the recorder
            // afterwards.
            f();
            // The empty text is what a row with no result expects. For showBanner this means the
            // call is made and the comparison is between two empty strings.
            return std::string();
        } else {
            // The operation runs exactly once per invocation, with its result passed straight on.
            // A second call here would double the recorded Java calls and break the count in the
            // test.
            return Shown(f());
        }
    };
}

// clang-format off
const OpCase kOperations[] = {
    {"subscribeCallBackFunctions", Run([] { return TzSDK::subscribeCallBackFunctions(10, "receiverName", "metholdname"); }), {{"sbUCBFns", {"int:10", "text:receiverName", "text:metholdname"}}}, None{}, ""},
    {"TestAnrEvent", Run([] { return TzSDK::TestAnrEvent("funName", int64_t{5000000001}, int64_t{5000000002}); }), {}, None{}, ""},
    {"initAmazonWithTestMode", Run([] { return TzSDK::initAmazonWithTestMode("appkey", "bannerslotid", "interslotid"); }), {{"iAznTM", {"text:appkey", "text:bannerslotid", "text:interslotid"}}}, None{}, ""},
    {"initAmazon", Run([] { return TzSDK::initAmazon("appkey", "bannerslotid", "interslotid"); }), {{"iAzn", {"text:appkey", "text:bannerslotid", "text:interslotid"}}}, None{}, ""},
    {"initBanner", Run([] { return TzSDK::initBanner(Texts{"adunitsA", "adunitsB"}, 11, 12, 13); }), {{"iB", {"texts:[adunitsA,adunitsB]", "int:11", "int:12", "int:13"}}}, None{}, ""},
    {"initBannerNav", Run([] { return TzSDK::initBannerNav(Texts{"adunitsA", "adunitsB"}, 11, 12, 13); }), {{"iBNav", {"texts:[adunitsA,adunitsB]", "int:11", "int:12", "int:13"}}}, None{}, ""},
    {"initInterstitial", Run([] { return TzSDK::initInterstitial(Texts{"adunitsA", "adunitsB"}, 11); }), {{"iIWA", {"texts:[adunitsA,adunitsB]"}}}, None{}, ""},
    {"initInterstitialGroup", Run([] { return TzSDK::initInterstitialGroup(Texts{"adunitsA", "adunitsB"}, 11); }), {{"iIG", {"texts:[adunitsA,adunitsB]"}}}, None{}, ""},
    {"initInterstitialSyncGroup", Run([] { return TzSDK::initInterstitialSyncGroup(Texts{"adunitsA", "adunitsB"}, 11); }), {{"iISG", {"texts:[adunitsA,adunitsB]"}}}, None{}, ""},
    {"initRewardVideo", Run([] { return TzSDK::initRewardVideo(Texts{"adunitsA", "adunitsB"}, 11); }), {{"iRVWA", {"texts:[adunitsA,adunitsB]"}}}, None{}, ""},
    {"initRewardVideoGroup", Run([] { return TzSDK::initRewardVideoGroup(Texts{"adunitsA", "adunitsB"}, 11); }), {{"iRVG", {"texts:[adunitsA,adunitsB]"}}}, None{}, ""},
    {"initRewardVideoSyncGroup", Run([] { return TzSDK::initRewardVideoSyncGroup(Texts{"adunitsA", "adunitsB"}, 11); }), {{"iRVSG", {"texts:[adunitsA,adunitsB]"}}}, None{}, ""},
    {"ifSucFetchBanner", Run([] { return TzSDK::ifSucFetchBanner(); }), {{"iSFB", {}}}, Int{1}, "true"},
    {"showBanner", Run([] { return TzSDK::showBanner(); }), {{"shB", {}}}, None{}, ""},
    {"hideBanner", Run([] { return TzSDK::hideBanner(); }), {{"hdB", {}}}, None{}, ""},
    {"removeBanner", Run([] { return TzSDK::removeBanner(); }), {{"rvB", {}}}, None{}, ""},
    {"isCanShowInterstitial", Run([] { return TzSDK::isCanShowInterstitial(); }), {{"iCSIWA", {}}}, Int{7}, "7"},
    {"isCanShowInterstitialGroup_none", Run([] { return TzSDK::isCanShowInterstitialGroup(); }), {{"iCSIG", {}}}, Int{7}, "7"},
    {"isCanShowInterstitialGroup_placement", Run([] { return TzSDK::isCanShowInterstitialGroup("placement"); }), {{"iCSIG", {"text:placement"}}}, Int{7}, "7"},
    {"isCanShowInterstitialSyncGroup", Run([] { return TzSDK::isCanShowInterstitialSyncGroup(); }), {{"iCSISG", {}}}, Int{7}, "7"},
    {"isCanShowInterstitialInterval", Run([] { return TzSDK::isCanShowInterstitialInterval(10); }), {{"iCSIWAI", {"int:10"}}}, Int{7}, "7"},
    {"isCanShowInterstitialGroupInterval_nIntervalSec", Run([] { return TzSDK::isCanShowInterstitialGroupInterval(10); }), {{"iCSIGI", {"int:10"}}}, Int{7}, "7"},
    {"isCanShowInterstitialGroupInterval_nIntervalSec_placement", Run([] { return TzSDK::isCanShowInterstitialGroupInterval(10, "placement"); }), {{"iCSIGI", {"int:10", "text:placement"}}}, Int{7}, "7"},
    {"isCanShowInterstitialSyncGroupInterval", Run([] { return TzSDK::isCanShowInterstitialSyncGroupInterval(10); }), {{"iCSISGI", {"int:10"}}}, Int{7}, "7"},
    {"showInterstitial", Run([] { return TzSDK::showInterstitial(); }), {{"shIWA", {}}}, Txt{"answer"}, "answer"},
    {"showInterstitialGroup_none", Run([] { return TzSDK::showInterstitialGroup(); }), {{"shIG", {}}}, Txt{"answer"}, "answer"},
    {"showInterstitialGroup_placement", Run([] { return TzSDK::showInterstitialGroup("placement"); }), {{"shIG", {"text:placement"}}}, Txt{"answer"}, "answer"},
    {"showInterstitialSyncGroup", Run([] { return TzSDK::showInterstitialSyncGroup(); }), {{"shISG", {}}}, Txt{"answer"}, "answer"},
    {"showInterstitialInterval", Run([] { return TzSDK::showInterstitialInterval(10); }), {{"shIWAI", {"int:10"}}}, Txt{"answer"}, "answer"},
    {"showInterstitialGroupInterval_nIntervalSec", Run([] { return TzSDK::showInterstitialGroupInterval(10); }), {{"shIGI", {"int:10"}}}, Txt{"answer"}, "answer"},
    {"showInterstitialGroupInterval_nIntervalSec_placement", Run([] { return TzSDK::showInterstitialGroupInterval(10, "placement"); }), {{"shIGI", {"int:10", "text:placement"}}}, Txt{"answer"}, "answer"},
    {"showInterstitialSyncGroupInterval", Run([] { return TzSDK::showInterstitialSyncGroupInterval(10); }), {{"shISGI", {"int:10"}}}, Txt{"answer"}, "answer"},
    {"isRewardVideoHP", Run([] { return TzSDK::isRewardVideoHP(); }), {{"isRVHP", {}}}, Int{7}, "7"},
    {"isCanShowRewardVideo", Run([] { return TzSDK::isCanShowRewardVideo(); }), {{"iCSRVWA", {}}}, Int{7}, "7"},
    {"isCanShowRewardVideoGroup_none", Run([] { return TzSDK::isCanShowRewardVideoGroup(); }), {{"iCSRVG", {}}}, Int{7}, "7"},
    {"isCanShowRewardVideoGroup_placement", Run([] { return TzSDK::isCanShowRewardVideoGroup("placement"); }), {{"iCSRVG", {"text:placement"}}}, Int{7}, "7"},
    {"isCanShowRewardVideoSyncGroup", Run([] { return TzSDK::isCanShowRewardVideoSyncGroup(); }), {{"iCSRVSG", {}}}, Int{7}, "7"},
    {"showRewardVideo", Run([] { return TzSDK::showRewardVideo(); }), {{"shRVWA", {}}}, None{}, ""},
    {"showRewardVideoGroup_none", Run([] { return TzSDK::showRewardVideoGroup(); }), {{"shRVG", {}}}, None{}, ""},
    {"showRewardVideoGroup_placement", Run([] { return TzSDK::showRewardVideoGroup("placement"); }), {{"shRVG", {"text:placement"}}}, None{}, ""},
    {"showRewardVideoSyncGroup", Run([] { return TzSDK::showRewardVideoSyncGroup(); }), {{"shRVSG", {}}}, None{}, ""},
    {"initNativeAds", Run([] { return TzSDK::initNativeAds("strAdunit", 11, 12, 3.5f); }), {{"iNA", {"text:strAdunit", "int:11", "int:12", "float:3.5"}}}, None{}, ""},
    {"isCanShowNativeAds", Run([] { return TzSDK::isCanShowNativeAds(); }), {{"iNACS", {}}}, Int{7}, "7"},
    {"showNativeAds", Run([] { return TzSDK::showNativeAds(); }), {{"sNA", {}}}, None{}, ""},
    {"hideNativeAds", Run([] { return TzSDK::hideNativeAds(); }), {{"hNA", {}}}, None{}, ""},
    {"hideAndRefreshNativeAds", Run([] { return TzSDK::hideAndRefreshNativeAds(); }), {{"hARNA", {}}}, None{}, ""},
    {"hideAndRefreshNativeAdsInterval", Run([] { return TzSDK::hideAndRefreshNativeAdsInterval(10); }), {{"hARNAI", {"int:10"}}}, None{}, ""},
    {"setLocalVideoCallBackName", Run([] { return TzSDK::setLocalVideoCallBackName("receiverName", "Onclosefunc"); }), {{"sbUCBFns", {"int:29", "text:receiverName", "text:Onclosefunc"}}}, None{}, ""},
    {"setBannerShowCallBack", Run([] { return TzSDK::setBannerShowCallBack("receiverName", "Onshowfunc"); }), {{"sbUCBFns", {"int:67", "text:receiverName", "text:Onshowfunc"}}}, None{}, ""},
    {"setBannerFailedCallBack", Run([] { return TzSDK::setBannerFailedCallBack("receiverName", "Onfunc"); }), {{"sbUCBFns", {"int:70", "text:receiverName", "text:Onfunc"}}}, None{}, ""},
    {"setBannerClickCallBack", Run([] { return TzSDK::setBannerClickCallBack("receiverName", "Onfunc"); }), {{"sbUCBFns", {"int:73", "text:receiverName", "text:Onfunc"}}}, None{}, ""},
    {"setAdShowCloseClickCallBack", Run([] { return TzSDK::setAdShowCloseClickCallBack("receiverName", "Onshowadfunc", "Oncloseadfunc", "Onclickfunc"); }), {{"sbUCBFns", {"int:6", "text:receiverName", "text:Onshowadfunc"}}, {"sbUCBFns", {"int:7", "text:receiverName", "text:Oncloseadfunc"}}, {"sbUCBFns", {"int:50", "text:receiverName", "text:Onclickfunc"}}}, None{}, ""},
    {"setAdFetchCallBack", Run([] { return TzSDK::setAdFetchCallBack("receiverName", "OnfetchSuccessFunc", "OnfetchFailedFunc"); }), {{"sbUCBFns", {"int:54", "text:receiverName", "text:OnfetchSuccessFunc"}}, {"sbUCBFns", {"int:53", "text:receiverName", "text:OnfetchFailedFunc"}}}, None{}, ""},
    {"setRewardVedioCallBack", Run([] { return TzSDK::setRewardVedioCallBack("receiverName", "Onfinishivfunc", "Onnotfinishivfunc"); }), {{"sbUCBFns", {"int:10", "text:receiverName", "text:Onfinishivfunc"}}, {"sbUCBFns", {"int:11", "text:receiverName", "text:Onnotfinishivfunc"}}}, None{}, ""},
    {"setFacebookLoginCallBack", Run([] { return TzSDK::setFacebookLoginCallBack("receiverName", "Onloginsuccessfunc", "Onloginfailedfunc"); }), {{"sbUCBFns", {"int:23", "text:receiverName", "text:Onloginsuccessfunc"}}, {"sbUCBFns", {"int:24", "text:receiverName", "text:Onloginfailedfunc"}}}, None{}, ""},
    {"setFacebookReqPublishPermissionCallBack", Run([] { return TzSDK::setFacebookReqPublishPermissionCallBack("receiverName", "Onreqsuccessfunc", "Onreqfailedfunc"); }), {{"sbUCBFns", {"int:30", "text:receiverName", "text:Onreqsuccessfunc"}}, {"sbUCBFns", {"int:31", "text:receiverName", "text:Onreqfailedfunc"}}}, None{}, ""},
    {"setFacebookGetFriendsImageCallBack", Run([] { return TzSDK::setFacebookGetFriendsImageCallBack("receiverName", "Onsuccessfunc", "Onfailedfunc"); }), {{"sbUCBFns", {"int:48", "text:receiverName", "text:Onsuccessfunc"}}, {"sbUCBFns", {"int:49", "text:receiverName", "text:Onfailedfunc"}}}, None{}, ""},
    {"setFacebookShareCallBack", Run([] { return TzSDK::setFacebookShareCallBack("receiverName", "Onsharesuccessfunc", "Onsharefailedfunc"); }), {{"sbUCBFns", {"int:25", "text:receiverName", "text:Onsharesuccessfunc"}}, {"sbUCBFns", {"int:26", "text:receiverName", "text:Onsharefailedfunc"}}}, None{}, ""},
    {"setFacebookInviteCallBack", Run([] { return TzSDK::setFacebookInviteCallBack("receiverName", "Oninvitesuccessfunc", "Oninvitefailedfunc"); }), {{"sbUCBFns", {"int:27", "text:receiverName", "text:Oninvitesuccessfunc"}}, {"sbUCBFns", {"int:28", "text:receiverName", "text:Oninvitefailedfunc"}}}, None{}, ""},
    {"setFacebookGetGameFriendsCallBack", Run([] { return TzSDK::setFacebookGetGameFriendsCallBack("receiverName", "Onsuccessfunc", "Onfailedfunc"); }), {{"sbUCBFns", {"int:71", "text:receiverName", "text:Onsuccessfunc"}}, {"sbUCBFns", {"int:72", "text:receiverName", "text:Onfailedfunc"}}}, None{}, ""},
    {"setFireBaseGetScoresCallBack", Run([] { return TzSDK::setFireBaseGetScoresCallBack("receiverName", "Onsuccessfunc", "Onfailedfunc"); }), {{"sbUCBFns", {"int:55", "text:receiverName", "text:Onsuccessfunc"}}, {"sbUCBFns", {"int:56", "text:receiverName", "text:Onfailedfunc"}}}, None{}, ""},
    {"setFireBaseDownloadFileCallBack", Run([] { return TzSDK::setFireBaseDownloadFileCallBack("receiverName", "Onsuccessfunc", "Onfailedfunc"); }), {{"sbUCBFns", {"int:57", "text:receiverName", "text:Onsuccessfunc"}}, {"sbUCBFns", {"int:58", "text:receiverName", "text:Onfailedfunc"}}}, None{}, ""},
    {"setFireBaseGetMetaDataCallBack", Run([] { return TzSDK::setFireBaseGetMetaDataCallBack("receiverName", "Onsuccessfunc", "Onfailedfunc"); }), {{"sbUCBFns", {"int:59", "text:receiverName", "text:Onsuccessfunc"}}, {"sbUCBFns", {"int:60", "text:receiverName", "text:Onfailedfunc"}}}, None{}, ""},
    {"setFireBaseIsNeedDownloadFileCallBack", Run([] { return TzSDK::setFireBaseIsNeedDownloadFileCallBack("receiverName", "Onfunc"); }), {{"sbUCBFns", {"int:61", "text:receiverName", "text:Onfunc"}}}, None{}, ""},
    {"setFireBaseInfoboxGetUpdateCallBack", Run([] { return TzSDK::setFireBaseInfoboxGetUpdateCallBack("receiverName", "Onsuccessfunc", "Onfailedfunc"); }), {{"sbUCBFns", {"int:63", "text:receiverName", "text:Onsuccessfunc"}}, {"sbUCBFns", {"int:64", "text:receiverName", "text:Onfailedfunc"}}}, None{}, ""},
    {"setFireBaseInfoboxIsNeedUpdateCallBack", Run([] { return TzSDK::setFireBaseInfoboxIsNeedUpdateCallBack("receiverName", "Onfunc"); }), {{"sbUCBFns", {"int:62", "text:receiverName", "text:Onfunc"}}}, None{}, ""},
    {"setSelectAlbumCallBack", Run([] { return TzSDK::setSelectAlbumCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:65", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setTenjinDeepLinkCallBack", Run([] { return TzSDK::setTenjinDeepLinkCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:66", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setShowGDPRDialogCallBack_ios", Run([] { return TzSDK::setShowGDPRDialogCallBack_ios("receiverName", "Onshowfunc"); }), {}, None{}, ""},
    {"setShowGDPRDialogCallBack_android", Run([] { return TzSDK::setShowGDPRDialogCallBack_android("receiverName", "func_name"); }), {{"sbUCBFns", {"int:68", "text:receiverName", "text:func_name"}}}, None{}, ""},
    {"setGetGameCenterScoresCallBack_ios", Run([] { return TzSDK::setGetGameCenterScoresCallBack_ios("receiverName", "Onfunc"); }), {}, None{}, ""},
    {"setGetGameCenterScoresCallBack_android", Run([] { return TzSDK::setGetGameCenterScoresCallBack_android("receiverName", "func_name"); }), {{"sbUCBFns", {"int:69", "text:receiverName", "text:func_name"}}}, None{}, ""},
    {"setGoogleLoginCallBack", Run([] { return TzSDK::setGoogleLoginCallBack("receiverName", "Onloginsuccessfunc", "Onloginfailedfunc"); }), {{"sbUCBFns", {"int:75", "text:receiverName", "text:Onloginsuccessfunc"}}, {"sbUCBFns", {"int:76", "text:receiverName", "text:Onloginfailedfunc"}}}, None{}, ""},
    {"setAppleIDLoginCallBack", Run([] { return TzSDK::setAppleIDLoginCallBack("receiverName", "Onloginsuccessfunc", "Onloginfailedfunc"); }), {}, None{}, ""},
    {"setGetUserInfoCallBack", Run([] { return TzSDK::setGetUserInfoCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:77", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setGetGlobalLeaderBoardCallBack", Run([] { return TzSDK::setGetGlobalLeaderBoardCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:78", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setGetLocalLeaderBoardCallBack", Run([] { return TzSDK::setGetLocalLeaderBoardCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:79", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setGetFriendsLeaderBoardCallBack", Run([] { return TzSDK::setGetFriendsLeaderBoardCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:80", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setActiveRankClaimRewardCallBack", Run([] { return TzSDK::setActiveRankClaimRewardCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:81", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setGetActiveTimeRankCallBack", Run([] { return TzSDK::setGetActiveTimeRankCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:82", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setJoinActiveCallBack", Run([] { return TzSDK::setJoinActiveCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:83", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setActiveUploadScoreCallBack", Run([] { return TzSDK::setActiveUploadScoreCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:84", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"setOnNewIntentCallBack", Run([] { return TzSDK::setOnNewIntentCallBack("receiverName", "Onsuccessfunc"); }), {{"sbUCBFns", {"int:86", "text:receiverName", "text:Onsuccessfunc"}}}, None{}, ""},
    {"authenticateLocalPlayer", Run([] { return TzSDK::authenticateLocalPlayer(); }), {{"gcahLP", {}}}, None{}, ""},
    {"submitScoreToCatagory", Run([] { return TzSDK::submitScoreToCatagory(10, "chcat"); }), {{"sbScTC", {"int:10", "text:chcat"}}}, None{}, ""},
    {"showLeaderboard", Run([] { return TzSDK::showLeaderboard("chcat"); }), {{"shLb", {"text:chcat"}}}, None{}, ""},
    {"showGameCenter", Run([] { return TzSDK::showGameCenter(); }), {{"shGC", {}}}, None{}, ""},
    {"reportAchievement", Run([] { return TzSDK::reportAchievement("identifier", 11, 12); }), {{"rtAm", {"text:identifier"}}}, None{}, ""},
    {"showAchievements", Run([] { return TzSDK::showAchievements(); }), {{"shAm", {}}}, None{}, ""},
    {"rateAppSystem", Run([] { return TzSDK::rateAppSystem("sname", "sid"); }), {{"sRaAp", {"text:sname", "text:sid"}}}, None{}, ""},
    {"rateAppPopup", Run([] { return TzSDK::rateAppPopup("sname", "sid"); }), {{"sRaApN", {}}}, None{}, ""},
    {"isCanRatePopup", Run([] { return TzSDK::isCanRatePopup(); }), {}, None{}, "0"},
    {"dianZan", Run([] { return TzSDK::dianZan(); }), {{"TzDZn", {}}}, None{}, ""},
    {"getEmailBody", Run([] { return TzSDK::getEmailBody(); }), {{"gElBd", {}}}, Txt{"answer"}, "answer"},
    {"mailWithAttach", Run([] { return TzSDK::mailWithAttach("address", "subject", "body", "attachPath"); }), {{"mlWA", {"text:address", "text:subject", "text:body", "text:attachPath"}}}, None{}, ""},
    {"mailWithMultiAttach", Run([] { return TzSDK::mailWithMultiAttach("address", "subject", "body", Texts{"attachPathA", "attachPathB"}); }), {{"mlWMA", {"text:address", "text:subject", "text:body", "texts:[attachPathA,attachPathB]"}}}, None{}, ""},
    {"shareApp", Run([] { return TzSDK::shareApp("stext", "img", "sname", "sid"); }), {{"saA", {"text:stext", "text:img", "text:sname", "text:sid"}}}, None{}, ""},
    {"shareAppAllUrl", Run([] { return TzSDK::shareAppAllUrl("stext", "img", "sname", "sid"); }), {{"saAAU", {"text:stext", "text:img", "text:sname", "text:sid"}}}, None{}, ""},
    {"faceBook", Run([] { return TzSDK::faceBook("sName", "sID"); }), {{"TzFB", {"text:sName", "text:sID"}}}, None{}, ""},
    {"startFacebook", Run([] { return TzSDK::startFacebook("sFullUrl"); }), {{"TzSFB", {"text:sFullUrl"}}}, None{}, ""},
    {"instagram", Run([] { return TzSDK::instagram("sName"); }), {{"TzIg", {"text:sName"}}}, None{}, ""},
    {"twitter", Run([] { return TzSDK::twitter("sName"); }), {{"TzTt", {"text:sName"}}}, None{}, ""},
    {"shareAppFacebook", Run([] { return TzSDK::shareAppFacebook("stext", "img", "sname", "sid"); }), {{"saAF", {"text:stext", "text:img", "text:sname", "text:sid"}}}, None{}, ""},
    {"shareAppTwitter", Run([] { return TzSDK::shareAppTwitter("stext", "img", "sname", "sid"); }), {{"saAT", {"text:stext", "text:img", "text:sname", "text:sid"}}}, None{}, ""},
    {"shareAppInstagram", Run([] { return TzSDK::shareAppInstagram("stext", "img", "sname", "sid"); }), {{"saAI", {"text:stext", "text:img", "text:sname", "text:sid"}}}, None{}, ""},
    {"openStore", Run([] { return TzSDK::openStore(); }), {{"TzOpSo", {}}}, None{}, ""},
    {"openStoreApp", Run([] { return TzSDK::openStoreApp("sPackageName"); }), {{"TzOpSoA", {"text:sPackageName"}}}, None{}, ""},
    {"isFacebookAlreadyLogin", Run([] { return TzSDK::isFacebookAlreadyLogin(); }), {{"iFAlL", {}}}, Int{1}, "true"},
    {"loginFacebook", Run([] { return TzSDK::loginFacebook(); }), {{"TzLgFb", {}}}, None{}, ""},
    {"loginFacebookWithFriends", Run([] { return TzSDK::loginFacebookWithFriends(); }), {{"TzLgFbWFd", {}}}, None{}, ""},
    {"logoutFacebook", Run([] { return TzSDK::logoutFacebook(); }), {{"TzLtFb", {}}}, None{}, ""},
    {"shareFacebook", Run([] { return TzSDK::shareFacebook("shareUrl", "shareTitle", "shareDescription"); }), {{"TzSaFb", {"text:shareUrl", "text:shareTitle", "text:shareDescription"}}}, None{}, ""},
    {"inviteFacebook", Run([] { return TzSDK::inviteFacebook("appLinkUrl", "previewImgUrl"); }), {{"TzIvFb", {"text:appLinkUrl", "text:previewImgUrl"}}}, None{}, ""},
    {"getFacebookUserGameFriends", Run([] { return TzSDK::getFacebookUserGameFriends(); }), {{"gFBUGFd", {}}}, None{}, ""},
    {"requestPublishPermission", Run([] { return TzSDK::requestPublishPermission(); }), {{"rqPshPs", {}}}, None{}, ""},
    {"getFacebookFriendsImage", Run([] { return TzSDK::getFacebookFriendsImage("strUserId"); }), {{"gFbFdIg", {"text:strUserId"}}}, None{}, ""},
    {"getFacebookUserID", Run([] { return TzSDK::getFacebookUserID(); }), {{"gFbUId", {}}}, Txt{"answer"}, "answer"},
    {"getFacebookUserName", Run([] { return TzSDK::getFacebookUserName(); }), {{"gFbUNa", {}}}, Txt{"answer"}, "answer"},
    {"getGoogleUserID", Run([] { return TzSDK::getGoogleUserID(); }), {{"gGgUId", {}}}, Txt{"answer"}, "answer"},
    {"getGoogleUserName", Run([] { return TzSDK::getGoogleUserName(); }), {{"gGgUNa", {}}}, Txt{"answer"}, "answer"},
    {"tenjinEvent", Run([] { return TzSDK::tenjinEvent("strEvent"); }), {{"tjE", {"text:strEvent"}}}, None{}, ""},
    {"tenjinEventWithValue", Run([] { return TzSDK::tenjinEventWithValue("strEvent", 11); }), {{"tjEWV", {"text:strEvent", "int:11"}}}, None{}, ""},
    {"initLocalVideo", Run([] { return TzSDK::initLocalVideo("strPath", 11, 12); }), {{"itLlV", {"text:strPath", "int:11", "int:12"}}}, None{}, ""},
    {"ifSucFetchLocalVideo", Run([] { return TzSDK::ifSucFetchLocalVideo(); }), {{"iScLV", {}}}, Int{7}, "7"},
    {"showLocalVideo", Run([] { return TzSDK::showLocalVideo(); }), {{"swLV", {}}}, None{}, ""},
    {"isHaveMicrophone", Run([] { return TzSDK::isHaveMicrophone(); }), {{"TzIHMP", {}}}, Int{7}, "7"},
    {"requestMicrophone", Run([] { return TzSDK::requestMicrophone(); }), {{"TzRqMP", {}}}, None{}, ""},
    {"requestExternalStorage", Run([] { return TzSDK::requestExternalStorage(); }), {{"TzRqES", {}}}, None{}, ""},
    {"requestCamera", Run([] { return TzSDK::requestCamera(); }), {{"TzRqCa", {}}}, None{}, ""},
    {"isPermissionCameraGranted", Run([] { return TzSDK::isPermissionCameraGranted(); }), {{"TzIPCG", {}}}, Int{7}, "7"},
    {"requestAlbum", Run([] { return TzSDK::requestAlbum(); }), {{"TzRqAm", {}}}, None{}, ""},
    {"isPermissionAlbumGranted", Run([] { return TzSDK::isPermissionAlbumGranted(); }), {{"TzIPAG", {}}}, Int{7}, "7"},
    {"requestPermission", Run([] { return TzSDK::requestPermission("strPermission"); }), {{"TzRqP", {"text:strPermission"}}}, None{}, ""},
    {"isPermissionGranted", Run([] { return TzSDK::isPermissionGranted("strPermission"); }), {{"TzIPG", {"text:strPermission"}}}, Int{7}, "7"},
    {"isNotificationEnabled", Run([] { return TzSDK::isNotificationEnabled(); }), {{"TzINcaE", {}}}, Int{7}, "7"},
    {"goToSet", Run([] { return TzSDK::goToSet(); }), {{"TzGTSe", {}}}, None{}, ""},
    {"getBannerHeightPx", Run([] { return TzSDK::getBannerHeightPx(); }), {{"gBHPx", {}}}, Int{7}, "7"},
    {"oneLink", Run([] { return TzSDK::oneLink("name"); }), {{"TzOLk", {"text:name"}}}, None{}, ""},
    {"shouldShowAnrDialog", Run([] { return TzSDK::shouldShowAnrDialog(); }), {{"sdShArDg", {}}}, Int{7}, "7"},
    {"isNetworkConnected", Run([] { return TzSDK::isNetworkConnected(); }), {{"iNCn", {}}}, Int{7}, "7"},
    {"getFireBaseCfgString", Run([] { return TzSDK::getFireBaseCfgString("strKey"); }), {{"getFiCS", {"text:strKey"}}}, Txt{"answer"}, "answer"},
    {"getFireBaseCfgLong", Run([] { return TzSDK::getFireBaseCfgLong("strKey"); }), {{"getFiCL", {"text:strKey"}}}, Long{9000000000}, "9000000000"},
    {"getFirebaseRankID", Run([] { return TzSDK::getFirebaseRankID(); }), {{"gtFiRkI", {}}}, Txt{"answer"}, "answer"},
    {"getFireBaseDBData", Run([] { return TzSDK::getFireBaseDBData("strUrl"); }), {{"gtFiDBD", {"text:strUrl"}}}, Txt{"answer"}, "answer"},
    {"submitFireBaseScore", Run([] { return TzSDK::submitFireBaseScore("strGame", 11); }), {{"smFiS", {"text:strGame", "int:11"}}}, None{}, ""},
    {"getFireBaseScores", Run([] { return TzSDK::getFireBaseScores("strGame"); }), {{"gtFiS", {"text:strGame"}}}, None{}, ""},
    {"getFireBaseScoreByFBUserID", Run([] { return TzSDK::getFireBaseScoreByFBUserID("strGame", "strID"); }), {{"gtFiSBFBUI", {"text:strGame", "text:strID"}}}, None{}, ""},
    {"getFireBaseInfoboxVersion", Run([] { return TzSDK::getFireBaseInfoboxVersion("strGame"); }), {{"gtFiIbV", {"text:strGame"}}}, None{}, ""},
    {"getFireBaseInfoboxUpdate", Run([] { return TzSDK::getFireBaseInfoboxUpdate("strGame", "strLanguage"); }), {{"gtFiIbU", {"text:strGame", "text:strLanguage"}}}, None{}, ""},
    {"uploadFirebaseFile", Run([] { return TzSDK::uploadFirebaseFile("strGameName", "strFilePath", "strMetaDataKeys"); }), {{"ulFiF", {"text:strGameName", "text:strFilePath", "text:strMetaDataKeys"}}}, None{}, ""},
    {"forceUploadFirebaseFile", Run([] { return TzSDK::forceUploadFirebaseFile("strGameName", "strFilePath", "strMetaDataKeys"); }), {{"fUlFiF", {"text:strGameName", "text:strFilePath", "text:strMetaDataKeys"}}}, None{}, ""},
    {"uploadFirebaseExceptionFile", Run([] { return TzSDK::uploadFirebaseExceptionFile("strGameName", "strFilePath"); }), {{"ulFiEF", {"text:strGameName", "text:strFilePath"}}}, None{}, ""},
    {"downloadFirebaseFile", Run([] { return TzSDK::downloadFirebaseFile("strGameName", "strFileName", "strFileTmp"); }), {{"dlFiF", {"text:strGameName", "text:strFileName", "text:strFileTmp"}}}, None{}, ""},
    {"forceDownloadFirebaseFile", Run([] { return TzSDK::forceDownloadFirebaseFile("strGameName", "strFileName", "strFileTmp"); }), {{"fDlFiF", {"text:strGameName", "text:strFileName", "text:strFileTmp"}}}, None{}, ""},
    {"DeleteFirebaseFile", Run([] { return TzSDK::DeleteFirebaseFile("strGameName", "strFileName"); }), {{"deFiFe", {"text:strGameName", "text:strFileName"}}}, None{}, ""},
    {"setFirebaseReplaceDataComplete", Run([] { return TzSDK::setFirebaseReplaceDataComplete(); }), {{"sFiRpDC", {}}}, None{}, ""},
    {"getFirebaseMetaData", Run([] { return TzSDK::getFirebaseMetaData("strGameName", "strFileName", "strMetaDataKeys"); }), {{"gtFiMD", {"text:strGameName", "text:strFileName", "text:strMetaDataKeys"}}}, None{}, ""},
    {"cancelDownloadFirebaseFile", Run([] { return TzSDK::cancelDownloadFirebaseFile(); }), {{"clDlFiF", {}}}, Int{7}, "7"},
    {"isNeedDownloadFirebaseFile", Run([] { return TzSDK::isNeedDownloadFirebaseFile("strGameName", "strFileName"); }), {{"iNDlFiF", {"text:strGameName", "text:strFileName"}}}, None{}, ""},
    {"getLocalLanguage", Run([] { return TzSDK::getLocalLanguage(); }), {{"gtLLua", {}}}, Txt{"answer"}, "answer"},
    {"getAllLocalLanguage", Run([] { return TzSDK::getAllLocalLanguage(); }), {{"gtALLua", {}}}, Txt{"answer"}, "answer"},
    {"getNetUTCTimeSec", Run([] { return TzSDK::getNetUTCTimeSec(); }), {{"getNtUTS", {}}}, Long{9000000000}, "9000000000"},
    {"refreshOnceRealNetTime", Run([] { return TzSDK::refreshOnceRealNetTime(); }), {{"rfNTm", {}}}, None{}, ""},
    {"getRealNetUTCTimeSec", Run([] { return TzSDK::getRealNetUTCTimeSec(); }), {{"getRNtUTS", {}}}, Long{9000000000}, "9000000000"},
    {"getVersion", Run([] { return TzSDK::getVersion(); }), {{"TzgVe", {}}}, Int{7}, "7"},
    {"getVersionName", Run([] { return TzSDK::getVersionName(); }), {{"TzgVeN", {}}}, Txt{"answer"}, "answer"},
    {"getInfoboxVersion", Run([] { return TzSDK::getInfoboxVersion(); }), {{"gIbVe", {}}}, Int{7}, "7"},
    {"ifInstallSoftware", Run([] { return TzSDK::ifInstallSoftware("packageName"); }), {{"iIlS", {"text:packageName"}}}, Int{7}, "7"},
    {"openUrl", Run([] { return TzSDK::openUrl("strUrl"); }), {{"TzOnU", {"text:strUrl"}}}, None{}, ""},
    {"requestImpressionUrl", Run([] { return TzSDK::requestImpressionUrl("strUrl"); }), {{"rqImU", {"text:strUrl"}}}, None{}, ""},
    {"GetInternalPath", Run([] { return TzSDK::GetInternalPath(); }), {{"GInPth", {}}}, Txt{"answer"}, "answer"},
    {"startNotification", Run([] { return TzSDK::startNotification(10, 11, 12, 13, "strTitle", "strContent"); }), {{"TzStNca", {"int:10", "int:11", "int:12", "int:13", "text:strTitle", "text:strContent"}}}, None{}, ""},
    {"startNotificationNew", Run([] { return TzSDK::startNotificationNew(10, 11, 12, 13, Texts{"strTitleA", "strTitleB"}, Texts{"strContentA", "strContentB"}); }), {{"TzStNcaN", {"int:10", "int:11", "int:12", "int:13", "texts:[strTitleA,strTitleB]", "texts:[strContentA,strContentB]"}}}, None{}, ""},
    {"startNotificationWeek", Run([] { return TzSDK::startNotificationWeek(10, 11, 12, 13, Texts{"strTitleA", "strTitleB"}, Texts{"strContentA", "strContentB"}, 16); }), {{"TzStNcaWk", {"int:10", "int:11", "int:12", "int:13", "texts:[strTitleA,strTitleB]", "texts:[strContentA,strContentB]", "int:16"}}}, None{}, ""},
    {"cancelAllNotifications", Run([] { return TzSDK::cancelAllNotifications(); }), {{"ccANca", {}}}, None{}, ""},
    {"cancelNotificationById", Run([] { return TzSDK::cancelNotificationById(10); }), {{"ccNcaBI", {"int:10"}}}, None{}, ""},
    {"saveImageToPhotoAlbum", Run([] { return TzSDK::saveImageToPhotoAlbum("path"); }), {{"sIgTPhAm", {"text:path"}}}, None{}, ""},
    {"vibrate", Run([] { return TzSDK::vibrate(int64_t{5000000000}, 11); }), {{"TzVba", {"long:5000000000"}}}, None{}, ""},
    {"vibrateLight", Run([] { return TzSDK::vibrateLight(int64_t{5000000000}, 11); }), {{"TzHaT", {}}}, None{}, ""},
    {"copyToClipboard", Run([] { return TzSDK::copyToClipboard("strText"); }), {{"cpTCbd", {"text:strText"}}}, None{}, ""},
    {"selectFromAlbum", Run([] { return TzSDK::selectFromAlbum(); }), {{"sctFAm", {}}}, None{}, ""},
    {"firebaseEvent_sName", Run([] { return TzSDK::firebaseEvent("sName"); }), {{"fiE", {"text:sName"}}}, None{}, ""},
    {"firebaseEvent_sName_sJsonProperty", Run([] { return TzSDK::firebaseEvent("sName", "sJsonProperty"); }), {{"fiEV", {"text:sName", "text:sJsonProperty"}}}, None{}, ""},
    {"firebaseEventBatch_sName", Run([] { return TzSDK::firebaseEventBatch("sName"); }), {{"fiEBt", {"text:sName", "text:"}}}, None{}, ""},
    {"firebaseEventBatch_sName_sJsonProperty", Run([] { return TzSDK::firebaseEventBatch("sName", "sJsonProperty"); }), {{"fiEBt", {"text:sName", "text:sJsonProperty"}}}, None{}, ""},
    {"firebaseEventBatchOverride_sName", Run([] { return TzSDK::firebaseEventBatchOverride("sName"); }), {{"fiEBtOd", {"text:sName", "text:"}}}, None{}, ""},
    {"firebaseEventBatchOverride_sName_sJsonProperty", Run([] { return TzSDK::firebaseEventBatchOverride("sName", "sJsonProperty"); }), {{"fiEBtOd", {"text:sName", "text:sJsonProperty"}}}, None{}, ""},
    {"firebaseSetUserProperty", Run([] { return TzSDK::firebaseSetUserProperty("strName", "strValue"); }), {{"fiSUP", {"text:strName", "text:strValue"}}}, None{}, ""},
    {"isIphoneX", Run([] { return TzSDK::isIphoneX(); }), {{"iIneX", {}}}, Int{7}, "7"},
    {"isIphone", Run([] { return TzSDK::isIphone(); }), {{"isPad", {}}}, Int{7}, "7"},
    {"setAdLoadingViewText", Run([] { return TzSDK::setAdLoadingViewText("sText"); }), {{"sLdVT", {"text:sText"}}}, None{}, ""},
    {"getAdvertisingId", Run([] { return TzSDK::getAdvertisingId(); }), {}, None{}, ""},
    {"getTGADistinctID", Run([] { return TzSDK::getTGADistinctID(); }), {{"gtTGDID", {}}}, Txt{"answer"}, "answer"},
    {"setTGADistinctID", Run([] { return TzSDK::setTGADistinctID("distinctid"); }), {{"stTGDID", {"text:distinctid"}}}, None{}, ""},
    {"loginTGA", Run([] { return TzSDK::loginTGA("loginid"); }), {{"lgiTzTG", {"text:loginid"}}}, None{}, ""},
    {"logoutTGA", Run([] { return TzSDK::logoutTGA(); }), {{"lgoTzTG", {}}}, None{}, ""},
    {"TGAEvent", Run([] { return TzSDK::TGAEvent("eventName", "eventProperties"); }), {{"TGE", {"text:eventName", "text:eventProperties"}}}, None{}, ""},
    {"setTGAEventPublicProperties", Run([] { return TzSDK::setTGAEventPublicProperties("publicProperties"); }), {{"setTGEPP", {"text:publicProperties"}}}, None{}, ""},
    {"setTGAUserProperties", Run([] { return TzSDK::setTGAUserProperties("userProperties"); }), {{"setTGUP", {"text:userProperties"}}}, None{}, ""},
    {"setTGAUserPropertiesOnce", Run([] { return TzSDK::setTGAUserPropertiesOnce("userProperties"); }), {{"setTGUPO", {"text:userProperties"}}}, None{}, ""},
    {"addTGAUserProperties", Run([] { return TzSDK::addTGAUserProperties("userProperties"); }), {{"addTGUP", {"text:userProperties"}}}, None{}, ""},
    {"YAMEvent", Run([] { return TzSDK::YAMEvent("eventName", "eventProperties"); }), {{"YAME", {"text:eventName", "text:eventProperties"}}}, None{}, ""},
    {"YAMSetUserProfile", Run([] { return TzSDK::YAMSetUserProfile("properties"); }), {{"YAMSUP", {"text:properties"}}}, None{}, ""},
    {"YAMAddUserProfile", Run([] { return TzSDK::YAMAddUserProfile("properties"); }), {{"YAMAUP", {"text:properties"}}}, None{}, ""},
    {"setIsNewUser", Run([] { return TzSDK::setIsNewUser(10); }), {{"setIsNeUr", {"int:10"}}}, None{}, ""},
    {"getFirebaseTestVaule1", Run([] { return TzSDK::getFirebaseTestVaule1(10); }), {{"gFiTV1", {"int:10"}}}, Txt{"answer"}, "answer"},
    {"getFirebaseTestVaule2", Run([] { return TzSDK::getFirebaseTestVaule2(10); }), {{"gFiTV2", {"int:10"}}}, Txt{"answer"}, "answer"},
    {"getFirebaseTestGroupID", Run([] { return TzSDK::getFirebaseTestGroupID(); }), {{"gFiTGId", {}}}, Txt{"answer"}, "answer"},
    {"getFirebaseTestTestID", Run([] { return TzSDK::getFirebaseTestTestID(); }), {{"gFiTTId", {}}}, Txt{"answer"}, "answer"},
    {"FacebookEvent", Run([] { return TzSDK::FacebookEvent("eventName"); }), {{"fE", {"text:eventName"}}}, None{}, ""},
    {"addDayCompleteLevel", Run([] { return TzSDK::addDayCompleteLevel(); }), {{"aDClLl", {}}}, None{}, ""},
    {"SucPassLevel", Run([] { return TzSDK::SucPassLevel(); }), {{"SPLl", {}}}, None{}, ""},
    {"addEventSentCountry", Run([] { return TzSDK::addEventSentCountry("country"); }), {{"addESC", {"text:country"}}}, None{}, ""},
    {"sendLevelEventToFB", Run([] { return TzSDK::sendLevelEventToFB(); }), {{"sLlETFb", {}}}, None{}, ""},
    {"sendAdEventToFB", Run([] { return TzSDK::sendAdEventToFB(); }), {{"sAETFb", {}}}, None{}, ""},
    {"initNotification", Run([] { return TzSDK::initNotification(); }), {}, None{}, ""},
    {"initNotificationNew", Run([] { return TzSDK::initNotificationNew(); }), {}, None{}, ""},
    {"setGDPRResult", Run([] { return TzSDK::setGDPRResult(10); }), {{"sGRRlt", {"int:10"}}}, None{}, ""},
    {"isGDPRRegion", Run([] { return TzSDK::isGDPRRegion(); }), {{"isGDPRRegion", {}}}, Int{1}, "true"},
    {"showCFSecond", Run([] { return TzSDK::showCFSecond(); }), {{"showCFSecond", {}}}, None{}, ""},
    {"getCountryCode", Run([] { return TzSDK::getCountryCode(); }), {{"gCnCd", {}}}, Txt{"answer"}, "answer"},
    {"getGameCenterPlayerCenteredScores", Run([] { return TzSDK::getGameCenterPlayerCenteredScores("leaderboardID"); }), {{"gGCPCSc", {"text:leaderboardID"}}}, None{}, ""},
    {"getGameCenterTopScores", Run([] { return TzSDK::getGameCenterTopScores("leaderboardID"); }), {{"gGCTSc", {"text:leaderboardID"}}}, None{}, ""},
    {"getPlayerScore", Run([] { return TzSDK::getPlayerScore("leaderboardID"); }), {{"gPySc", {"text:leaderboardID"}}}, None{}, ""},
    {"getInterstitialIndex", Run([] { return TzSDK::getInterstitialIndex(); }), {{"gIIx", {}}}, Int{7}, "7"},
    {"openGameAppStore", Run([] { return TzSDK::openGameAppStore("appstoreid"); }), {{"TzOpSoA", {"text:appstoreid"}}}, None{}, ""},
    {"gameLoadFinish", Run([] { return TzSDK::gameLoadFinish(); }), {{"gLFi", {}}}, None{}, ""},
    {"addDayStartLevel", Run([] { return TzSDK::addDayStartLevel(); }), {{"aDStLl", {}}}, None{}, ""},
    {"startLevel", Run([] { return TzSDK::startLevel(10); }), {{"nStLl", {"int:10"}}}, None{}, ""},
    {"finishLevel", Run([] { return TzSDK::finishLevel(10); }), {{"nFhLl", {"int:10"}}}, None{}, ""},
    {"setSyncType", Run([] { return TzSDK::setSyncType(10); }), {{"setSyncType", {"int:10"}}}, None{}, ""},
    {"isGoogleAlreadyLogin", Run([] { return TzSDK::isGoogleAlreadyLogin(); }), {{"iGgAlL", {}}}, Int{1}, "true"},
    {"loginGoogle", Run([] { return TzSDK::loginGoogle("clientid"); }), {{"TzLgGg", {}}}, None{}, ""},
    {"logoutGoogle", Run([] { return TzSDK::logoutGoogle(); }), {{"TzLtGg", {}}}, None{}, ""},
    {"isSupportAppleID", Run([] { return TzSDK::isSupportAppleID(); }), {}, None{}, "0"},
    {"isAppleIDAlreadyLogin", Run([] { return TzSDK::isAppleIDAlreadyLogin(); }), {}, None{}, "0"},
    {"loginAppleID", Run([] { return TzSDK::loginAppleID(); }), {}, None{}, ""},
    {"logoutAppleID", Run([] { return TzSDK::logoutAppleID(); }), {}, None{}, ""},
    {"getAppleUserID", Run([] { return TzSDK::getAppleUserID(); }), {}, None{}, ""},
    {"renameFile", Run([] { return TzSDK::renameFile("oldName", "newName"); }), {{"reF", {"text:oldName", "text:newName"}}}, Int{7}, "7"},
    {"getAvailMemory", Run([] { return TzSDK::getAvailMemory(); }), {{"gtAMy", {}}}, Long{9000000000}, "9000000000"},
    {"getDeviceID", Run([] { return TzSDK::getDeviceID(); }), {{"gDID", {}}}, Txt{"answer"}, "answer"},
    {"getOwnValues", Run([] { return TzSDK::getOwnValues(Texts{"fieldsA", "fieldsB"}, 11); }), {{"gOVs", {"texts:[fieldsA,fieldsB]"}}}, None{}, ""},
    {"setOwnValues", Run([] { return TzSDK::setOwnValues("jsonData"); }), {{"sOVs", {"text:jsonData"}}}, None{}, ""},
    {"setTzLeaderBoardScores", Run([] { return TzSDK::setTzLeaderBoardScores(10); }), {{"sTzLBSs", {"int:10"}}}, None{}, ""},
    {"getTzGlobalLeaderBoard", Run([] { return TzSDK::getTzGlobalLeaderBoard(Texts{"fieldsA", "fieldsB"}, 11, 12); }), {{"gTzGLBd", {"texts:[fieldsA,fieldsB]", "int:12"}}}, None{}, ""},
    {"getTzLocalLeaderBoard", Run([] { return TzSDK::getTzLocalLeaderBoard(Texts{"fieldsA", "fieldsB"}, 11, 12); }), {{"gTzLLBd", {"texts:[fieldsA,fieldsB]", "int:12"}}}, None{}, ""},
    {"getTzFriendsLeaderBoard", Run([] { return TzSDK::getTzFriendsLeaderBoard(Texts{"fieldsA", "fieldsB"}, 11, 12, Texts{"friendListA", "friendListB"}, 14); }), {{"gTzFLBd", {"texts:[fieldsA,fieldsB]", "int:12", "texts:[friendListA,friendListB]"}}}, None{}, ""},
    {"ClaimReward", Run([] { return TzSDK::ClaimReward(); }), {{"CmRd", {}}}, None{}, ""},
    {"GetActiveTimeAndRank", Run([] { return TzSDK::GetActiveTimeAndRank(); }), {{"GATAR", {}}}, None{}, ""},
    {"JoinActive", Run([] { return TzSDK::JoinActive("jsonData"); }), {{"JAc", {"text:jsonData"}}}, None{}, ""},
    {"ActiveUploadScore", Run([] { return TzSDK::ActiveUploadScore("gameType", 11); }), {{"AUdSc", {"text:gameType", "int:11"}}}, None{}, ""},
    {"ActiveModifyProperty", Run([] { return TzSDK::ActiveModifyProperty("jsonData"); }), {{"AMdPy", {"text:jsonData"}}}, None{}, ""},
    {"reachPlacementBanner", Run([] { return TzSDK::reachPlacementBanner("name"); }), {{"rhPmtBr", {"text:name"}}}, None{}, ""},
    {"reachPlacementInterstitial", Run([] { return TzSDK::reachPlacementInterstitial("name"); }), {{"rhPmtIl", {"text:name"}}}, None{}, ""},
    {"reachPlacementRewardVideo", Run([] { return TzSDK::reachPlacementRewardVideo("name"); }), {{"rhPmtReo", {"text:name"}}}, None{}, ""},
    {"clearTzSDKAllData", Run([] { return TzSDK::clearTzSDKAllData(); }), {{"crAlDt", {}}}, None{}, ""},
    {"gEtDeTeSFRV", Run([] { return TzSDK::gEtDeTeSFRV(); }), {{"gEtDeTeSFRV", {}}}, Txt{"answer"}, "answer"},
    {"isTestAdsID", Run([] { return TzSDK::isTestAdsID(); }), {{"isTestTmp", {}}}, Int{1}, "true"},
    {"WrapperToIOS_subscribeCallBackFunctions", Run([] { return TzSDKWrapperToIOS::subscribeCallBackFunctions(10, "receiverName", "Onfunc"); }), {}, None{}, ""},
};
// clang-format on

class TzSDKOperation : public ServicesFixture, public ::testing::WithParamInterface<OpCase> {};

// Runs once per row in three steps whose order matters: script the answers, invoke the operation,
// then compare the result and the recorded calls. Scripting after the invocation would leave the
// operation without the answer its row expects.
TEST_P(TzSDKOperation, SendsItsMethodCodeAndArguments) {
    // Refers to the row that GoogleTest holds for this test instance; the row is only read, so its
    // stored function can be used again by the other test.
    const OpCase& c = GetParam();
    // Drops whatever was recorded before this point, so that the count below covers only what the
    // row's operation sends. It comes before the scripting, which keeps the answers set below out
    // of its reach.
    mRec->Clear();
    // A set, because a row may send the same method several times. setAdShowCloseClickCallBack
    // lists sbUCBFns three times and still leaves one entry here, so a method is scripted once at
    // most.
    std::set<std::string> methods;
    // A row that sends nothing leaves the set empty, and then no answer is scripted; its expected
    // result has to come from the operation itself, like the 0 of isSupportAppleID.
    for (const auto& e : c.calls) {
        methods.insert(e.method);
    }
    // Answers are set per method code, so the operation gets its answer only if it calls the
    // method its row names. A wrong code usually shows up twice, in the result and in the recorded
    // name.
    for (const auto& m : methods) {
        // The visitor is compiled once per alternative of Script, and the type of s decides which
        // result is built.
        std::visit(
            [&](const auto& s) {
                using S = std::decay_t<decltype(s)>;
                // S is the decayed type. Because s is a const reference, comparing decltype(s)
                // directly with Int would never match and nothing would be scripted. None matches
                // no branch, so its method stays unscripted.
                if constexpr (std::is_same_v<S, Int>) {
                    // Here s.v is an int32_t. The line looks the same as the one for Long, but the
                    // result it builds comes from a different type.
                    mRec->Script(m, engine::BridgeResult{s.v});
                } else if constexpr (std::is_same_v<S, Long>) {
                    // Here s.v is an int64_t, so 9000000000 reaches the bridge whole.
                    mRec->Script(m, engine::BridgeResult{s.v});
                } else if constexpr (std::is_same_v<S, Txt>) {
                    // The literal is turned into a std::string first, so the result is built from
                    // an owned text and not from a bare pointer.
                    mRec->Script(m, engine::BridgeResult{std::string(s.v)});
                }
            },
            c.script);
    }
    // An EXPECT, so a wrong answer does not hide what was sent: the calls below are still
    // compared. For isFacebookAlreadyLogin the scripted 1 must come back as "true", for getVersion
    // the scripted 7 as "7".
    EXPECT_EQ(c.invoke(), c.result);
    // Held in a variable of its own, so that the count and the loop look at the same list of
    // calls, taken after the operation has finished.
    auto calls = mRec->Calls();
    // This must be an ASSERT, because the loop below indexes the expected calls with positions of
    // the recorded ones; one extra recorded call would read past the end. For a row without calls,
    // such as logoutAppleID, this line is the whole check of the sending side.
    ASSERT_EQ(calls.size(), c.calls.size()) << "number of Java calls";
    // Position by position, so the order of a multi-call operation is checked too: for
    // setFacebookLoginCallBack, call 0 must carry int:23 and call 1 int:24.
    for (size_t i = 0; i < calls.size(); ++i) {
        // The same Java class is expected for every row, which is why it is written here and is
        // not a column of the table.
        EXPECT_EQ(calls[i].className, "com.kwel.sdk.base.TzSDK");
        // The index in the message tells which of several calls differs, which the method name
        // alone cannot do when all of them are sbUCBFns.
        EXPECT_EQ(calls[i].method, c.calls[i].method) << "call " << i;
        // Compares the whole list at once: number, order, type and value of the arguments. vibrate
        // must give exactly long:5000000000; sending its second parameter as well, or boxing the
        // first as an int, would fail here.
        EXPECT_EQ(calls[i].Described(), c.calls[i].args)
            << "call " << i << " (" << c.calls[i].method << ")";
    }
}

// Runs every row again with no backend behind the bridge. The operations must still return
// normally with an empty value of their own type, so game code can call them where no SDK is
// present.
TEST_P(TzSDKOperation, WithoutABackendDoesNothingAndAnswersEmpty) {
    // Only invoke is used from the row; its calls, script and result describe the case with a
    // backend and do not apply here.
    const OpCase& c = GetParam();
    // SetUp gave ownership of the recorder to the bridge and kept mRec as a borrowed pointer.
    // After the backend is replaced that pointer must not be used, which is why this test checks
    // only the returned value and no recorded calls.
    engine::NativeBridge::SetBackend(nullptr);
    // An exception that got out of the operation would end the test as a failure here, so reaching
    // the next line already shows that nothing was thrown.
    std::string shown = c.invoke();
    // The three accepted texts are the empty values after Shown: an empty string for text or no
    // result, 0 for numbers and false for bools. For example getCountryCode gives an empty text,
    // getVersion 0 and isGDPRRegion false. The value is printed on failure, since the condition
    // alone would not show it.
    EXPECT_TRUE(shown.empty() || shown == "0" || shown == "false") << shown;
}

// Makes one instance of each parameterized test per row, named after the row, for example
// Table/TzSDKOperation.SendsItsMethodCodeAndArguments/showBanner. The fixture also puts the test's
// name in its folder path, one more reason to keep row names plain. A new operation needs only a
// new row to be covered by both tests.
INSTANTIATE_TEST_SUITE_P(Table, TzSDKOperation, ::testing::ValuesIn(kOperations),
                         [](const auto& c) { return std::string(c.param.name); });

// Operations whose result is "true only when the Java method returned 1".
TEST_F(ServicesFixture, BooleanResultsAreTrueOnlyForOne) {
    // Each pair joins a Java method code with the operation that must read it. The code has to
    // match the one in the operation's table row; otherwise the scripted 1 would go to another
    // method and the second expectation would fail. These are the operations whose rows expect
    // "true".
    const std::pair<const char*, std::function<bool()>> ops[] = {
        {"iSFB", [] { return TzSDK::ifSucFetchBanner(); }},
        {"iFAlL", [] { return TzSDK::isFacebookAlreadyLogin(); }},
        {"isGDPRRegion", [] { return TzSDK::isGDPRRegion(); }},
        {"iGgAlL", [] { return TzSDK::isGoogleAlreadyLogin(); }},
        {"isTestTmp", [] { return TzSDK::isTestAdsID(); }},
    };
    // The table scripts only 1 for these operations, which a simple nonzero test would pass as
    // well. Trying 2 and then 1 on each tells "equal to one" apart from "not zero".
    for (const auto& [method, op] : ops) {
        // The cast fixes the result type to 32 bits, the same type the table's Int rows script.
        mRec->Script(method, engine::BridgeResult{int32_t(2)});
        // A nonzero answer other than 1 must count as false. An operation that merely converted
        // the number to bool would return true here.
        EXPECT_FALSE(op()) << method << " answered 2";
        // Sets a new answer for the same method; the next call has to see this one and not the
        // earlier 2.
        mRec->Script(method, engine::BridgeResult{int32_t(1)});
        // Shows that the false above came from the value 2 and not from a wrong method code or an
        // operation that answers false whatever it is told.
        EXPECT_TRUE(op()) << method << " answered 1";
    }
}

// emailTo goes through the platform's openUrl hook, which the fixture points at mUrls, and not
// through the bridge. The test therefore looks in both places: one address opened, no Java call
// recorded.
TEST_F(ServicesFixture, EmailToOpensAnEncodedMailAddressWithoutAJavaCall) {
    // The order of the arguments is body, address, subject, unlike the opened text, where the
    // address comes first and the body last. The body mixes a space, a newline, a two-byte UTF-8
    // letter and an ampersand to cover the encoding. The space after \x9C also ends the escape; a
    // hex digit directly behind it would be read as part of it.
    TzSDK::emailTo("Hello world\n\xC3\x9C & more", "support@plonkit.example",
                   "Plonkit_Android_v1.0_Feedback");
    // Has to stop the test on failure, because the next check reads the first element.
    ASSERT_EQ(mUrls.size(), 1u);
    // Traced through the body: each space becomes +, the newline %0A, the bytes C3 9C become
    // %C3%9C, and & becomes %26, as a bare one would start a new field. Underscores and the dot in
    // the subject stay as they are, and so does the @ of the address.
    EXPECT_EQ(mUrls[0],
              "mailto:support@plonkit.example?subject=Plonkit_Android_v1.0_Feedback"
              "&body=Hello+world%0A%C3%9C+%26+more");
    // The recorder is not cleared in this test, so the check covers the set-up as well: a call
    // sent there would fail it too.
    EXPECT_TRUE(mRec->Calls().empty());
}

// An exception from the hook must end inside emailTo and leave only a log line. If it got out, the
// call itself would fail the test before the log is looked at.
TEST_F(ServicesFixture, EmailToFailuresAreCaughtAndLogged) {
    // A fresh set of hooks takes the place of the fixture's, so nothing is added to mUrls in this
    // test. TearDown sets empty hooks again, which keeps the throwing one from reaching later
    // tests.
    engine::Platform::Hooks hooks;
    // Throws a standard exception, whose message text is expected again at the end of the log
    // line.
    hooks.openUrl = [](const std::string&) { throw std::runtime_error("no mail client"); };
    // Must come before the call to emailTo, which would otherwise reach the fixture's recording
    // hook and succeed.
    engine::Platform::SetHooks(hooks);
    // The values do not matter here, since the hook ignores the address it is given.
    TzSDK::emailTo("b", "a@b.c", "s");
    // The log line is made of a fixed prefix, the operation's name, a colon without a space after
    // it, and the exception's message. The match is literal, including the spelling of the prefix.
    // Captured text is available because SetUp starts the capture.
    EXPECT_TRUE(engine::Log::CapturedContains("Error when HarlseyIAPSDK.emailTo:no mail client"));
}

// The registering operations share one Java method, so a log line with only the method code would
// not tell which registration failed. The test makes that method fail and checks that each
// operation puts its own name in the log.
TEST_F(ServicesFixture, RegistrationFailuresAreLoggedWithTheOperationsName) {
    // The failure is set for the method code, so it hits every operation that registers through
    // sbUCBFns. It stays in force for all three calls of this test.
    mRec->Fail("sbUCBFns", "no virtual machine");
    // The simplest case: one operation, one registration, one failure.
    TzSDK::setBannerShowCallBack("MySdkTool", "OnBannerShowCallBack");
    // The operation's own name appears here, not the name of subscribeCallBackFunctions or the
    // code sbUCBFns.
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Error when HarlseyIAPSDK.setBannerShowCallBack:no virtual machine"));
    // Removes the call recorded for the banner registration, so that the count below starts from
    // zero. The failure has to survive this, since the next operation is expected to fail as well.
    mRec->Clear();
    // With a working bridge this operation sends three registrations, numbered 6, 7 and 50 in its
    // table row, which makes it suitable for seeing where a failure stops it.
    TzSDK::setAdShowCloseClickCallBack("MySdkTool", "A", "B", "C");
    // One and not zero, because a failing call is recorded too. The registration numbered 6 fails
    // and those numbered 7 and 50 are never sent; if each failure were caught separately, the
    // count would be 3.
    EXPECT_EQ(mRec->Calls().size(), 1u) << "the first failure ends the registration";
    // The capture keeps growing during the test, so the earlier banner line is still in it. It
    // cannot satisfy this check, because the operation's name is part of the expected text.
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Error when HarlseyIAPSDK.setAdShowCloseClickCallBack:no virtual machine"));
    // The same registration called directly and not through a named setter.
    TzSDK::subscribeCallBackFunctions(3, "MySdkTool", "M");
    // Called directly, the operation logs under its own name, so the name in the log follows the
    // entry point the caller used.
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Error when HarlseyIAPSDK.subscribeCallBackFunctions:no virtual machine"));
}

// Covers operations that return a value, where the caller needs something to go on with when the
// Java side fails. They answer as they do without a backend: 0 for a number and an empty string
// for a text.
TEST_F(ServicesFixture, OtherFailingCallsAnswerEmptyInsteadOfThrowing) {
    // The overloads with and without a placement share this code; the test calls the one without.
    mRec->Fail("iCSIG", "lost");
    // A second failing method with a text result, so that both kinds of empty answer are seen.
    mRec->Fail("gtLLua", "lost");
    // Zero is also what a successful call may answer, so a caller cannot tell a failure from a
    // plain "no" by the value; the log line is the difference.
    EXPECT_EQ(TzSDK::isCanShowInterstitialGroup(), 0);
    // The failure must not show up in the returned text: the message "lost" belongs in the log
    // only.
    EXPECT_EQ(TzSDK::getLocalLanguage(), "");
    // The format differs from the registration failures: here the Java method code stands in the
    // line, followed by "failed:" and the message. Searching the log for the C++ operation's name
    // would not find it.
    EXPECT_TRUE(engine::Log::CapturedContains("TzSDK.iCSIG failed:lost"));
}

}  // namespace
