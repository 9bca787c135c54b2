/*
 * Forwards the game's advertising, account, analytics, cloud, notification and device requests to
 * static methods of one Java class. Most methods give a method name and arguments to the local
 * Call helper, which logs a std::exception and returns an empty result; those that answer
 * something convert the result with ResultInt, ResultLong or ResultText. The callback setters that
 * do something go through Register, which sends an index, a receiver name and a method name for
 * each callback. Requests leave no state on the C++ side, and a few methods do nothing or give a
 * fixed answer without touching Java.
 */
#include "TzSDK.h"

#include <exception>

#include "ServicesSettings.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/UrlEncode.h"

namespace {

// Used by the paths that do not run through Call: Register, subscribeCallBackFunctions and
// emailTo. The operation is the C++ method name, so a failed banner registration logs "Error when
// HarlseyIAPSDK.setBannerShowCallBack:" and then the reason. The text is built at once because the
// pointer from what() is tied to the exception being handled.
void LogFailure(const char* operation, const char* message) {
    engine::Log::Error(std::string("Error when HarlseyIAPSDK.") + operation + ":" + message);
}

// One static method of the SDK's class. A failing call must not take the frame down:
// it is logged and answers none.
engine::BridgeResult Call(const char* method, const engine::BridgeArgs& args = {}) {
    // The default for args lets methods without parameters pass the name alone. Arguments are
    // positional, so their order in a caller's braces is part of the contract with the Java
    // method.
    try {
        return engine::NativeBridge::Call(TzSDK::kJavaClass, method, args);
    } catch (const std::exception& e) {
        // The name logged here is the text of the SdkMethod constant, which can be spelled
        // differently from the C++ method: the callback section below gives "sbUCBFns" for
        // subscribeCallBackFunctions. Search the log for the constant's text.
        engine::Log::Error(std::string("TzSDK.") + method + " failed:" + e.what());
        // Callers need no failure check of their own: methods without a return value drop this
        // result, and the others pass it to a converter, which decides what the game sees after a
        // failed call.
        return {};
    }
}

}  // namespace

// Copies the pointer and not the text, so the address itself is changed in the services settings.
const char* const TzSDK::FEEDBACK_EMAIL = services_settings::kSupportEmail;

// Sends one registration for each pair, in list order, all with the same receiver. The
// initializer_list refers to a temporary array that lives until the setter's call expression ends,
// so the pairs must be used here and not stored for later.
void TzSDK::Register(const char* operation, const std::string& receiverName,
                     std::initializer_list<std::pair<int32_t, Callback>> callbacks) {
    // One try block covers the whole loop: the first failure ends it. Callbacks sent before that
    // point stay sent, those after it are never sent, and the log names the setter but not the
    // index that failed.
    try {
        for (const auto& [index, method] : callbacks) {
            // Uses the bridge directly and not Call, because Call would swallow the exception: the
            // loop would then go on to the next index and the setter's name would not reach the
            // log.
            engine::NativeBridge::Call(kJavaClass, SdkMethod::subscribeCallBackFunctions,
                                       {index, receiverName, method});
        }
    } catch (const std::exception& e) {
        LogFailure(operation, e.what());
    }
}

// ---- callback registration, by index
void TzSDK::subscribeCallBackFunctions(int32_t callbackindex, const std::string& receiverName,
                                       const std::string& metholdname) {
    // The open form of Register for a single callback, where the caller picks the index. It sends
    // the same three values in the same order, and the index is not compared with the
    // CALLBACK_TYPE constants before it goes out.
    try {
        engine::NativeBridge::Call(kJavaClass, SdkMethod::subscribeCallBackFunctions,
                                   {callbackindex, receiverName, metholdname});
    } catch (const std::exception& e) {
        LogFailure("subscribeCallBackFunctions", e.what());
    }
}

// Deliberately free of effect: the parameter names are commented out, which keeps the signature
// usable by callers without unused-parameter warnings.
void TzSDK::TestAnrEvent(const std::string& /*funName*/, int64_t /*startTime*/,
                         int64_t /*maxTimeMilSec*/) {}

// ---- advertising: set-up, banner, interstitials, rewarded videos, native ads
void TzSDK::initAmazonWithTestMode(const std::string& appkey, const std::string& bannerslotid,
                                   const std::string& interslotid) {
    // Same three arguments as initAmazon; the Java method name alone selects the test mode, so no
    // flag is sent.
    Call(SdkMethod::initAmazonWithTestMode, {appkey, bannerslotid, interslotid});
}

void TzSDK::initAmazon(const std::string& appkey, const std::string& bannerslotid,
                       const std::string& interslotid) {
    Call(SdkMethod::initAmazon, {appkey, bannerslotid, interslotid});
}

// Here count does go to Java, next to the list, and is not compared with the list's size: two ad
// units with a count of 3 are sent just like that. isBottom and isAutoShow travel as plain
// integers and are not reduced to 0 or 1.
void TzSDK::initBanner(const std::vector<std::string>& adunits, int32_t count, int32_t isBottom,
                       int32_t isAutoShow) {
    Call(SdkMethod::initBanner, {adunits, count, isBottom, isAutoShow});
}

void TzSDK::initBannerNav(const std::vector<std::string>& adunits, int32_t count, int32_t isBottom,
                          int32_t isAutoShow) {
    Call(SdkMethod::initBannerNav, {adunits, count, isBottom, isAutoShow});
}

// Unlike initBanner, this sends the list alone and count has no effect. The same holds for the
// group and sync group forms and for the three rewarded video set-ups below, so the list must hold
// exactly the ad units wanted.
void TzSDK::initInterstitial(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call(SdkMethod::initInterstitial, {adunits});
}

void TzSDK::initInterstitialGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call(SdkMethod::initInterstitialGroup, {adunits});
}

void TzSDK::initInterstitialSyncGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call(SdkMethod::initInterstitialSyncGroup, {adunits});
}

void TzSDK::initRewardVideo(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call(SdkMethod::initRewardVideo, {adunits});
}

void TzSDK::initRewardVideoGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call(SdkMethod::initRewardVideoGroup, {adunits});
}

void TzSDK::initRewardVideoSyncGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call(SdkMethod::initRewardVideoSyncGroup, {adunits});
}

bool TzSDK::ifSucFetchBanner() {
    // Just the value 1 counts as yes. A Java answer of 2 or -1 gives false, so a change of the
    // SDK's return codes would have to be followed here.
    return engine::ResultInt(Call(SdkMethod::ifSucFetchBanner)) == 1;
}

void TzSDK::showBanner() {
    Call(SdkMethod::showBanner);
}

void TzSDK::hideBanner() {
    Call(SdkMethod::hideBanner);
}

void TzSDK::removeBanner() {
    Call(SdkMethod::removeBanner);
}

int32_t TzSDK::isCanShowInterstitial() {
    // Passes the SDK's integer on as it is, where ifSucFetchBanner turns its answer into a bool.
    // The caller has to interpret the number, and that holds for the other isCanShow methods too.
    return engine::ResultInt(Call(SdkMethod::isCanShowInterstitial));
}

int32_t TzSDK::isCanShowInterstitialGroup() {
    return engine::ResultInt(Call(SdkMethod::isCanShowInterstitialGroup));
}

int32_t TzSDK::isCanShowInterstitialGroup(const std::string& placement) {
    // Both overloads use the same Java method name and differ just in the argument list: empty
    // above, one placement here. Java therefore has to offer both forms under that name.
    return engine::ResultInt(Call(SdkMethod::isCanShowInterstitialGroup, {placement}));
}

int32_t TzSDK::isCanShowInterstitialSyncGroup() {
    return engine::ResultInt(Call(SdkMethod::isCanShowInterstitialSyncGroup));
}

int32_t TzSDK::isCanShowInterstitialInterval(int32_t nIntervalSec) {
    // The interval is handed over unchanged and no time is recorded on this side, so the interval
    // test rests with the Java method.
    return engine::ResultInt(Call(SdkMethod::isCanShowInterstitialInterval, {nIntervalSec}));
}

int32_t TzSDK::isCanShowInterstitialGroupInterval(int32_t nIntervalSec) {
    return engine::ResultInt(Call(SdkMethod::isCanShowInterstitialGroupInterval, {nIntervalSec}));
}

int32_t TzSDK::isCanShowInterstitialGroupInterval(int32_t nIntervalSec,
                                                  const std::string& placement) {
    // The interval goes first and the placement second. The form without a placement sends the
    // interval alone under the same method name.
    return engine::ResultInt(
        Call(SdkMethod::isCanShowInterstitialGroupInterval, {nIntervalSec, placement}));
}

int32_t TzSDK::isCanShowInterstitialSyncGroupInterval(int32_t nIntervalSec) {
    return engine::ResultInt(
        Call(SdkMethod::isCanShowInterstitialSyncGroupInterval, {nIntervalSec}));
}

std::string TzSDK::showInterstitial() {
    // The returned text is whatever the SDK answers; it is neither parsed nor compared here. The
    // interstitial show methods all return such a text, while the rewarded video ones return
    // nothing.
    return engine::ResultText(Call(SdkMethod::showInterstitial));
}

std::string TzSDK::showInterstitialGroup() {
    return engine::ResultText(Call(SdkMethod::showInterstitialGroup));
}

std::string TzSDK::showInterstitialGroup(const std::string& placement) {
    // Shares its Java method name with the form above. An empty placement still makes this a call
    // with one argument, so it is not the same request as the form without parameters.
    return engine::ResultText(Call(SdkMethod::showInterstitialGroup, {placement}));
}

std::string TzSDK::showInterstitialSyncGroup() {
    return engine::ResultText(Call(SdkMethod::showInterstitialSyncGroup));
}

std::string TzSDK::showInterstitialInterval(int32_t nIntervalSec) {
    return engine::ResultText(Call(SdkMethod::showInterstitialInterval, {nIntervalSec}));
}

std::string TzSDK::showInterstitialGroupInterval(int32_t nIntervalSec) {
    return engine::ResultText(Call(SdkMethod::showInterstitialGroupInterval, {nIntervalSec}));
}

std::string TzSDK::showInterstitialGroupInterval(int32_t nIntervalSec,
                                                 const std::string& placement) {
    // The same argument order as in isCanShowInterstitialGroupInterval, so a check and the show
    // that follows it can be given identical values. Neither method calls the other: showing does
    // not run the check first.
    return engine::ResultText(
        Call(SdkMethod::showInterstitialGroupInterval, {nIntervalSec, placement}));
}

std::string TzSDK::showInterstitialSyncGroupInterval(int32_t nIntervalSec) {
    return engine::ResultText(Call(SdkMethod::showInterstitialSyncGroupInterval, {nIntervalSec}));
}

int32_t TzSDK::isRewardVideoHP() {
    // The integer is passed through without a comparison, so its meaning is fixed by the SDK and
    // not by this method.
    return engine::ResultInt(Call(SdkMethod::isRewardVideoHP));
}

int32_t TzSDK::isCanShowRewardVideo() {
    return engine::ResultInt(Call(SdkMethod::isCanShowRewardVideo));
}

int32_t TzSDK::isCanShowRewardVideoGroup() {
    return engine::ResultInt(Call(SdkMethod::isCanShowRewardVideoGroup));
}

int32_t TzSDK::isCanShowRewardVideoGroup(const std::string& placement) {
    return engine::ResultInt(Call(SdkMethod::isCanShowRewardVideoGroup, {placement}));
}

int32_t TzSDK::isCanShowRewardVideoSyncGroup() {
    return engine::ResultInt(Call(SdkMethod::isCanShowRewardVideoSyncGroup));
}

void TzSDK::showRewardVideo() {
    // The result of Call is dropped. A caller cannot tell from this method whether a video was
    // shown; a bridge failure is visible in the log alone.
    Call(SdkMethod::showRewardVideo);
}

void TzSDK::showRewardVideoGroup() {
    Call(SdkMethod::showRewardVideoGroup);
}

void TzSDK::showRewardVideoGroup(const std::string& placement) {
    // As with the interstitial groups, the placement picks the Java overload with one argument
    // while the method name stays the same.
    Call(SdkMethod::showRewardVideoGroup, {placement});
}

void TzSDK::showRewardVideoSyncGroup() {
    Call(SdkMethod::showRewardVideoSyncGroup);
}

void TzSDK::initNativeAds(const std::string& strAdunit, int32_t nWidthPixel, int32_t nHeightPixel,
                          float fScale) {
    // Width and height are sent as given and are not multiplied by fScale here; the factor goes
    // along as a separate, fourth argument.
    Call(SdkMethod::initNativeAds, {strAdunit, nWidthPixel, nHeightPixel, fScale});
}

int32_t TzSDK::isCanShowNativeAds() {
    return engine::ResultInt(Call(SdkMethod::isCanShowNativeAds));
}

void TzSDK::showNativeAds() {
    Call(SdkMethod::showNativeAds);
}

void TzSDK::hideNativeAds() {
    Call(SdkMethod::hideNativeAds);
}

void TzSDK::hideAndRefreshNativeAds() {
    Call(SdkMethod::hideAndRefreshNativeAds);
}

void TzSDK::hideAndRefreshNativeAdsInterval(int32_t nIntervalSec) {
    // Has its own Java method name, unlike the placement overloads, which share one. The number of
    // seconds is not checked, so zero and negative values are passed on too.
    Call(SdkMethod::hideAndRefreshNativeAdsInterval, {nIntervalSec});
}

// ---- callback registrations, one "sbUCBFns" call per index
void TzSDK::setLocalVideoCallBackName(const std::string& receiverName, const Callback& closefunc) {
    // The outer braces form the list and the inner ones a pair of index and callback. A setter
    // with one callback still needs both levels. The first argument is used for the log alone and
    // never reaches Java.
    Register("setLocalVideoCallBackName", receiverName,
             {{CALLBACK_TYPE_LOCALVIDEOS_CLOSED, closefunc}});
}

void TzSDK::setBannerShowCallBack(const std::string& receiverName, const Callback& showfunc) {
    Register("setBannerShowCallBack", receiverName, {{CALLBACK_TYPE_BANNER_SHOW, showfunc}});
}

void TzSDK::setBannerFailedCallBack(const std::string& receiverName, const Callback& func) {
    Register("setBannerFailedCallBack", receiverName, {{CALLBACK_TYPE_BANNER_FAILED, func}});
}

void TzSDK::setBannerClickCallBack(const std::string& receiverName, const Callback& func) {
    Register("setBannerClickCallBack", receiverName, {{CALLBACK_TYPE_BANNER_CLICK, func}});
}

void TzSDK::setAdShowCloseClickCallBack(const std::string& receiverName, const Callback& showadfunc,
                                        const Callback& closeadfunc, const Callback& clickfunc) {
    // The pairs go out as show, hide, click. If the bridge throws on the second, the show callback
    // is already registered, the hide and click callbacks are not, and the caller gets no sign of
    // it beyond the log.
    Register("setAdShowCloseClickCallBack", receiverName,
             {{CALLBACK_TYPE_ADS_SHOW, showadfunc},
              {CALLBACK_TYPE_ADS_HIDE, closeadfunc},
              {CALLBACK_TYPE_ADS_CLICK, clickfunc}});
}

void TzSDK::setAdFetchCallBack(const std::string& receiverName, const Callback& fetchSuccessFunc,
                               const Callback& fetchFailedFunc) {
    // Success and failure have separate indices but share the receiver, so both methods must be
    // found under receiverName.
    Register("setAdFetchCallBack", receiverName,
             {{CALLBACK_TYPE_FETCHSUCCESSAD, fetchSuccessFunc},
              {CALLBACK_TYPE_FETCHFAILEDAD, fetchFailedFunc}});
}

void TzSDK::setRewardVedioCallBack(const std::string& receiverName, const Callback& finishivfunc,
                                   const Callback& notfinishivfunc) {
    // Finishing and interrupting are told apart by the index alone. Both parameters have the same
    // type, so swapping them would still compile; check the pairing here when the parameter order
    // changes.
    Register("setRewardVedioCallBack", receiverName,
             {{CALLBACK_TYPE_REWARDADS_FINISHED, finishivfunc},
              {CALLBACK_TYPE_REWARDADS_INTERRUPT, notfinishivfunc}});
}

void TzSDK::setFacebookLoginCallBack(const std::string& receiverName,
                                     const Callback& loginsuccessfunc,
                                     const Callback& loginfailedfunc) {
    // The success and failure setters from here on follow one pattern: the first callback belongs
    // to the success index, the second to the failure index, and a failure while sending the first
    // leaves both unregistered.
    Register("setFacebookLoginCallBack", receiverName,
             {{CALLBACK_TYPE_FACEBOOK_LOGINSUCCESS, loginsuccessfunc},
              {CALLBACK_TYPE_FACEBOOK_LOGINFAILED, loginfailedfunc}});
}

void TzSDK::setFacebookReqPublishPermissionCallBack(const std::string& receiverName,
                                                    const Callback& reqsuccessfunc,
                                                    const Callback& reqfailedfunc) {
    // Publish permission has its own pair of indices, apart from the login pair, so a login
    // handler is not reused for it unless the caller registers it here as well.
    Register("setFacebookReqPublishPermissionCallBack", receiverName,
             {{CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONSUCCESS, reqsuccessfunc},
              {CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONFAILED, reqfailedfunc}});
}

void TzSDK::setFacebookGetFriendsImageCallBack(const std::string& receiverName,
                                               const Callback& successfunc,
                                               const Callback& failedfunc) {
    Register("setFacebookGetFriendsImageCallBack", receiverName,
             {{CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGESUCCESS, successfunc},
              {CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGEFAILED, failedfunc}});
}

void TzSDK::setFacebookShareCallBack(const std::string& receiverName,
                                     const Callback& sharesuccessfunc,
                                     const Callback& sharefailedfunc) {
    Register("setFacebookShareCallBack", receiverName,
             {{CALLBACK_TYPE_FACEBOOK_SHARESUCCESS, sharesuccessfunc},
              {CALLBACK_TYPE_FACEBOOK_SHAREFAILED, sharefailedfunc}});
}

void TzSDK::setFacebookInviteCallBack(const std::string& receiverName,
                                      const Callback& invitesuccessfunc,
                                      const Callback& invitefailedfunc) {
    Register("setFacebookInviteCallBack", receiverName,
             {{CALLBACK_TYPE_FACEBOOK_INVITESUCCESS, invitesuccessfunc},
              {CALLBACK_TYPE_FACEBOOK_INVITEFAILED, invitefailedfunc}});
}

void TzSDK::setFacebookGetGameFriendsCallBack(const std::string& receiverName,
                                              const Callback& successfunc,
                                              const Callback& failedfunc) {
    // Kept apart from the friends image callbacks by index; the same receiver can serve both when
    // its two methods have different names or can handle either case.
    Register("setFacebookGetGameFriendsCallBack", receiverName,
             {{CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSSUCCESS, successfunc},
              {CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSFAILED, failedfunc}});
}

void TzSDK::setFireBaseGetScoresCallBack(const std::string& receiverName,
                                         const Callback& successfunc, const Callback& failedfunc) {
    Register("setFireBaseGetScoresCallBack", receiverName,
             {{CALLBACK_TYPE_FIREBASEGETSCORESSUCCESS, successfunc},
              {CALLBACK_TYPE_FIREBASEGETSCORESFAILED, failedfunc}});
}

void TzSDK::setFireBaseDownloadFileCallBack(const std::string& receiverName,
                                            const Callback& successfunc,
                                            const Callback& failedfunc) {
    Register("setFireBaseDownloadFileCallBack", receiverName,
             {{CALLBACK_TYPE_FIREBASEDOWNLOADFILESUCCESS, successfunc},
              {CALLBACK_TYPE_FIREBASEDOWNLOADFILEFAILED, failedfunc}});
}

void TzSDK::setFireBaseGetMetaDataCallBack(const std::string& receiverName,
                                           const Callback& successfunc,
                                           const Callback& failedfunc) {
    // These two constants are spelled GETMATADATA, so a search for METADATA does not find them.
    Register("setFireBaseGetMetaDataCallBack", receiverName,
             {{CALLBACK_TYPE_FIREBASEGETMATADATASUCCESS, successfunc},
              {CALLBACK_TYPE_FIREBASEGETMATADATAFAILED, failedfunc}});
}

void TzSDK::setFireBaseIsNeedDownloadFileCallBack(const std::string& receiverName,
                                                  const Callback& func) {
    // One index and no failure counterpart, unlike the download and metadata setters above: func
    // is the sole method named for this question.
    Register("setFireBaseIsNeedDownloadFileCallBack", receiverName,
             {{CALLBACK_TYPE_FIREBASEISNEEDDOWNLOADFILE, func}});
}

void TzSDK::setFireBaseInfoboxGetUpdateCallBack(const std::string& receiverName,
                                                const Callback& successfunc,
                                                const Callback& failedfunc) {
    Register("setFireBaseInfoboxGetUpdateCallBack", receiverName,
             {{CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATESUCCESS, successfunc},
              {CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATEFAILED, failedfunc}});
}

void TzSDK::setFireBaseInfoboxIsNeedUpdateCallBack(const std::string& receiverName,
                                                   const Callback& func) {
    // Follows the single-callback form of setFireBaseIsNeedDownloadFileCallBack, while the update
    // setter above it has a success and a failure index.
    Register("setFireBaseInfoboxIsNeedUpdateCallBack", receiverName,
             {{CALLBACK_TYPE_FIREBASEINFOBOXISNEEDUPDATE, func}});
}

void TzSDK::setSelectAlbumCallBack(const std::string& receiverName, const Callback& successfunc) {
    Register("setSelectAlbumCallBack", receiverName,
             {{CALLBACK_TYPE_SELECTALBUMSUCCESS, successfunc}});
}

void TzSDK::setTenjinDeepLinkCallBack(const std::string& receiverName,
                                      const Callback& successfunc) {
    Register("setTenjinDeepLinkCallBack", receiverName,
             {{CALLBACK_TYPE_TENJINDEEPLINK, successfunc}});
}

// Has no effect in this build of the class: nothing is registered and nothing is logged. The form
// ending in _android below does the registration, so shared game code can call both.
void TzSDK::setShowGDPRDialogCallBack_ios(const std::string& /*receiverName*/,
                                          const Callback& /*showfunc*/) {}

void TzSDK::setShowGDPRDialogCallBack_android(const std::string& receiverName,
                                              const std::string& func_name) {
    // func_name is a std::string where most setters take a Callback; it is converted when the pair
    // is built, and Register treats it like the others.
    Register("setShowGDPRDialogCallBack_android", receiverName,
             {{CALLBACK_TYPE_SHOWGDPRDIALOG, func_name}});
}

// The same split as for the GDPR dialog: this half does nothing, and the _android half sends the
// index with the method name.
void TzSDK::setGetGameCenterScoresCallBack_ios(const std::string& /*receiverName*/,
                                               const Callback& /*func*/) {}

void TzSDK::setGetGameCenterScoresCallBack_android(const std::string& receiverName,
                                                   const std::string& func_name) {
    Register("setGetGameCenterScoresCallBack_android", receiverName,
             {{CALLBACK_TYPE_GETGAMECENTERSCORES, func_name}});
}

void TzSDK::setGoogleLoginCallBack(const std::string& receiverName,
                                   const Callback& loginsuccessfunc,
                                   const Callback& loginfailedfunc) {
    Register("setGoogleLoginCallBack", receiverName,
             {{CALLBACK_TYPE_GOOGLE_LOGINSUCCESS, loginsuccessfunc},
              {CALLBACK_TYPE_GOOGLE_LOGINFAILED, loginfailedfunc}});
}

// Registers nothing, in step with loginAppleID and logoutAppleID, which are empty as well. Code
// waiting for either of these callbacks would wait without end.
void TzSDK::setAppleIDLoginCallBack(const std::string& /*receiverName*/,
                                    const Callback& /*loginsuccessfunc*/,
                                    const Callback& /*loginfailedfunc*/) {}

void TzSDK::setGetUserInfoCallBack(const std::string& receiverName, const Callback& successfunc) {
    Register("setGetUserInfoCallBack", receiverName,
             {{CALLBACK_TYPE_GET_USERINFO_VALUES, successfunc}});
}

void TzSDK::setGetGlobalLeaderBoardCallBack(const std::string& receiverName,
                                            const Callback& successfunc) {
    // The global, local and friends leaderboards each have their own index, so registering one
    // does not cover the other two. These setters take one callback and offer no failure index.
    Register("setGetGlobalLeaderBoardCallBack", receiverName,
             {{CALLBACK_TYPE_GET_GLOBALLEADERBOARDVALUES, successfunc}});
}

void TzSDK::setGetLocalLeaderBoardCallBack(const std::string& receiverName,
                                           const Callback& successfunc) {
    Register("setGetLocalLeaderBoardCallBack", receiverName,
             {{CALLBACK_TYPE_GET_LOCALLEADERBOARDVALUES, successfunc}});
}

void TzSDK::setGetFriendsLeaderBoardCallBack(const std::string& receiverName,
                                             const Callback& successfunc) {
    Register("setGetFriendsLeaderBoardCallBack", receiverName,
             {{CALLBACK_TYPE_GET_FRIENDSLEADERBOARDVALUES, successfunc}});
}

void TzSDK::setActiveRankClaimRewardCallBack(const std::string& receiverName,
                                             const Callback& successfunc) {
    // The two active rank indices, for claiming the reward here and for time and rank below, are
    // separate registrations and have to be made one by one.
    Register("setActiveRankClaimRewardCallBack", receiverName,
             {{CALLBACK_TYPE_ACTIVERANK_CLAIMREWARDCALLBACK, successfunc}});
}

void TzSDK::setGetActiveTimeRankCallBack(const std::string& receiverName,
                                         const Callback& successfunc) {
    Register("setGetActiveTimeRankCallBack", receiverName,
             {{CALLBACK_TYPE_GET_ACTIVETIMEANDRANKCALLBACK, successfunc}});
}

void TzSDK::setJoinActiveCallBack(const std::string& receiverName, const Callback& successfunc) {
    Register("setJoinActiveCallBack", receiverName,
             {{CALLBACK_TYPE_JOIN_ACTIVECALLBACK, successfunc}});
}

void TzSDK::setActiveUploadScoreCallBack(const std::string& receiverName,
                                         const Callback& successfunc) {
    Register("setActiveUploadScoreCallBack", receiverName,
             {{CALLBACK_TYPE_ACTIVE_UPLOADSCORECALLBACK, successfunc}});
}

void TzSDK::setOnNewIntentCallBack(const std::string& receiverName, const Callback& successfunc) {
    // Registers like the other single-callback setters. Registration does not deliver anything by
    // itself: the method returns nothing, and this class does not remember that it was called.
    Register("setOnNewIntentCallBack", receiverName,
             {{CALLBACK_TYPE_ONNEWINTENT_CALLBACK, successfunc}});
}

// ---- leaderboards and achievements
void TzSDK::authenticateLocalPlayer() {
    Call(SdkMethod::authenticateLocalPlayer);
}

void TzSDK::submitScoreToCatagory(int32_t score, const std::string& chcat) {
    // The score comes first and the category second, while submitFireBaseScore sends the game name
    // before the score. Keep the two apart when copying a call.
    Call(SdkMethod::submitScoreToCatagory, {score, chcat});
}

void TzSDK::showLeaderboard(const std::string& chcat) {
    Call(SdkMethod::showLeaderboard, {chcat});
}

void TzSDK::showGameCenter() {
    Call(SdkMethod::showGameCenter);
}

// The identifier is all that is sent. A call with percentComplete 50 reaches Java exactly like one
// with 100, so callers should make it when the achievement is complete.
void TzSDK::reportAchievement(const std::string& identifier, int32_t /*percentComplete*/,
                              int32_t /*showCompletionBanner*/) {
    Call(SdkMethod::reportAchievement, {identifier});
}

void TzSDK::showAchievements() {
    Call(SdkMethod::showAchievements);
}

// ---- rating, mail, sharing, store pages
void TzSDK::rateAppSystem(const std::string& sname, const std::string& sid) {
    // Sends both names, in contrast to rateAppPopup below, which accepts the same parameters but
    // passes neither on.
    Call(SdkMethod::rateAppSystem, {sname, sid});
}

void TzSDK::rateAppPopup(const std::string& /*sname*/, const std::string& /*sid*/) {
    Call(SdkMethod::rateAppPopup);
}

// A fixed 0 with no bridge call. Callers that test this first will not reach rateAppPopup,
// although that method does forward to Java when called directly.
int32_t TzSDK::isCanRatePopup() {
    return 0;
}

void TzSDK::dianZan() {
    Call(SdkMethod::dianZan);
}

std::string TzSDK::getEmailBody() {
    return engine::ResultText(Call(SdkMethod::getEmailBody));
}

// No Java call: the mail goes to the system's URL opener. Subject and body are
// form-encoded; the address is encoded too, so that no part can add fields of its own.
void TzSDK::emailTo(const std::string& body, const std::string& address,
                    const std::string& subject) {
    // The try block takes in the encoding and joining as well as the opener, so a std::exception
    // from any of them is logged under this method's name and does not reach the game.
    try {
        // The parts are joined in the order address, subject, body, which differs from the
        // parameter order body, address, subject. Each part is encoded before it is joined;
        // encoding the finished text instead would also change the connectors between the fields.
        engine::Platform::OpenURL(std::string(FEEDBACK_CONTENT_START) +
                                  engine::UrlEncodeAddress(address) + FEEDBACK_CONTENT_CONNECTOR +
                                  engine::UrlEncodeForm(subject) + FEEDBACK_BODY_CONNECTOR +
                                  engine::UrlEncodeForm(body));
    } catch (const std::exception& e) {
        LogFailure("emailTo", e.what());
    }
}

void TzSDK::mailWithAttach(const std::string& address, const std::string& subject,
                           const std::string& body, const std::string& attachPath) {
    // Takes the address first, then subject and body, while emailTo starts with the body. All are
    // strings, so a mix-up compiles and shows up just in the finished mail.
    Call(SdkMethod::mailWithAttach, {address, subject, body, attachPath});
}

void TzSDK::mailWithMultiAttach(const std::string& address, const std::string& subject,
                                const std::string& body,
                                const std::vector<std::string>& attachPath) {
    // The paths form one entry of the argument list and not one entry each, so the Java method
    // gets four arguments however many files are attached.
    Call(SdkMethod::mailWithMultiAttach, {address, subject, body, attachPath});
}

void TzSDK::shareApp(const std::string& stext, const std::string& img, const std::string& sname,
                     const std::string& sid) {
    // The text, image, name and id order is the same in shareAppAllUrl and in the Facebook,
    // Twitter and Instagram forms below. They differ in the Java method name alone, so a new
    // parameter has to be added to each of them.
    Call(SdkMethod::shareApp, {stext, img, sname, sid});
}

void TzSDK::shareAppAllUrl(const std::string& stext, const std::string& img,
                           const std::string& sname, const std::string& sid) {
    Call(SdkMethod::shareAppAllUrl, {stext, img, sname, sid});
}

void TzSDK::faceBook(const std::string& sName, const std::string& sID) {
    Call(SdkMethod::faceBook, {sName, sID});
}

void TzSDK::startFacebook(const std::string& sFullUrl) {
    // Expects the complete address from the caller: nothing is added to it or encoded here.
    // faceBook above sends a name and an id instead.
    Call(SdkMethod::startFacebook, {sFullUrl});
}

void TzSDK::instagram(const std::string& sName) {
    Call(SdkMethod::instagram, {sName});
}

void TzSDK::twitter(const std::string& sName) {
    Call(SdkMethod::twitter, {sName});
}

void TzSDK::shareAppFacebook(const std::string& stext, const std::string& img,
                             const std::string& sname, const std::string& sid) {
    Call(SdkMethod::shareAppFacebook, {stext, img, sname, sid});
}

void TzSDK::shareAppTwitter(const std::string& stext, const std::string& img,
                            const std::string& sname, const std::string& sid) {
    Call(SdkMethod::shareAppTwitter, {stext, img, sname, sid});
}

void TzSDK::shareAppInstagram(const std::string& stext, const std::string& img,
                              const std::string& sname, const std::string& sid) {
    Call(SdkMethod::shareAppInstagram, {stext, img, sname, sid});
}

void TzSDK::openStore() {
    Call(SdkMethod::openStore);
}

void TzSDK::openStoreApp(const std::string& sPackageName) {
    // The package name is forwarded unchecked, and since nothing is returned the caller does not
    // learn whether a store page opened.
    Call(SdkMethod::openStoreApp, {sPackageName});
}

// ---- social accounts
bool TzSDK::isFacebookAlreadyLogin() {
    // The same test against 1 as for the banner and the Google login: other numbers mean not
    // logged in.
    return engine::ResultInt(Call(SdkMethod::isFacebookAlreadyLogin)) == 1;
}

void TzSDK::loginFacebook() {
    // Returning from this call does not mean that the player is logged in. The method has no
    // return value, and the current state is asked for separately with isFacebookAlreadyLogin.
    Call(SdkMethod::loginFacebook);
}

void TzSDK::loginFacebookWithFriends() {
    Call(SdkMethod::loginFacebookWithFriends);
}

void TzSDK::logoutFacebook() {
    Call(SdkMethod::logoutFacebook);
}

void TzSDK::shareFacebook(const std::string& shareUrl, const std::string& shareTitle,
                          const std::string& shareDescription) {
    // The address goes first, then title and description. As all three are strings, the compiler
    // does not notice a changed order.
    Call(SdkMethod::shareFacebook, {shareUrl, shareTitle, shareDescription});
}

void TzSDK::inviteFacebook(const std::string& appLinkUrl, const std::string& previewImgUrl) {
    Call(SdkMethod::inviteFacebook, {appLinkUrl, previewImgUrl});
}

void TzSDK::getFacebookUserGameFriends() {
    Call(SdkMethod::getFacebookUserGameFriends);
}

void TzSDK::requestPublishPermission() {
    Call(SdkMethod::requestPublishPermission);
}

void TzSDK::getFacebookFriendsImage(const std::string& strUserId) {
    Call(SdkMethod::getFacebookFriendsImage, {strUserId});
}

std::string TzSDK::getFacebookUserID() {
    // No error flag comes with the text. After a failed bridge call the caller gets what
    // ResultText makes of an empty result, and the log entry is the sole sign of the failure.
    return engine::ResultText(Call(SdkMethod::getFacebookUserID));
}

std::string TzSDK::getFacebookUserName() {
    return engine::ResultText(Call(SdkMethod::getFacebookUserName));
}

std::string TzSDK::getGoogleUserID() {
    return engine::ResultText(Call(SdkMethod::getGoogleUserID));
}

std::string TzSDK::getGoogleUserName() {
    return engine::ResultText(Call(SdkMethod::getGoogleUserName));
}

// ---- attribution and local videos
void TzSDK::tenjinEvent(const std::string& strEvent) {
    Call(SdkMethod::tenjinEvent, {strEvent});
}

void TzSDK::tenjinEventWithValue(const std::string& strEvent, int32_t nVal) {
    // The value is sent as an integer, not as text, and under its own method name; tenjinEvent
    // covers the case without a value.
    Call(SdkMethod::tenjinEventWithValue, {strEvent, nVal});
}

void TzSDK::initLocalVideo(const std::string& strPath, int32_t nWidth, int32_t nHeight) {
    Call(SdkMethod::initLocalVideo, {strPath, nWidth, nHeight});
}

int32_t TzSDK::ifSucFetchLocalVideo() {
    // Returns the raw integer, although the similarly named ifSucFetchBanner returns a bool.
    // Callers have to make the comparison themselves.
    return engine::ResultInt(Call(SdkMethod::ifSucFetchLocalVideo));
}

void TzSDK::showLocalVideo() {
    Call(SdkMethod::showLocalVideo);
}

// ---- permissions and device state
int32_t TzSDK::isHaveMicrophone() {
    return engine::ResultInt(Call(SdkMethod::isHaveMicrophone));
}

void TzSDK::requestMicrophone() {
    // Asking for a permission returns nothing, so the player's decision cannot be read from this
    // call. The state is read with the separate query methods, isHaveMicrophone in this case.
    Call(SdkMethod::requestMicrophone);
}

void TzSDK::requestExternalStorage() {
    Call(SdkMethod::requestExternalStorage);
}

void TzSDK::requestCamera() {
    Call(SdkMethod::requestCamera);
}

int32_t TzSDK::isPermissionCameraGranted() {
    return engine::ResultInt(Call(SdkMethod::isPermissionCameraGranted));
}

void TzSDK::requestAlbum() {
    Call(SdkMethod::requestAlbum);
}

int32_t TzSDK::isPermissionAlbumGranted() {
    return engine::ResultInt(Call(SdkMethod::isPermissionAlbumGranted));
}

void TzSDK::requestPermission(const std::string& strPermission) {
    // The permission text is forwarded as it is, and isPermissionGranted has to be asked with the
    // same spelling. Camera and album have Java methods of their own and do not pass through here.
    Call(SdkMethod::requestPermission, {strPermission});
}

int32_t TzSDK::isPermissionGranted(const std::string& strPermission) {
    return engine::ResultInt(Call(SdkMethod::isPermissionGranted, {strPermission}));
}

int32_t TzSDK::isNotificationEnabled() {
    return engine::ResultInt(Call(SdkMethod::isNotificationEnabled));
}

void TzSDK::goToSet() {
    Call(SdkMethod::goToSet);
}

int32_t TzSDK::getBannerHeightPx() {
    // The number is returned without scaling, so a layout that works in other units has to convert
    // it.
    return engine::ResultInt(Call(SdkMethod::getBannerHeightPx));
}

void TzSDK::oneLink(const std::string& name) {
    Call(SdkMethod::oneLink, {name});
}

int32_t TzSDK::shouldShowAnrDialog() {
    return engine::ResultInt(Call(SdkMethod::shouldShowAnrDialog));
}

int32_t TzSDK::isNetworkConnected() {
    // Asked anew on each call; no earlier answer is cached, so two calls in a row can differ.
    return engine::ResultInt(Call(SdkMethod::isNetworkConnected));
}

// ---- remote values and cloud files
std::string TzSDK::getFireBaseCfgString(const std::string& strKey) {
    // The key is passed on unchanged and no default is added here. A caller that needs a fallback
    // has to apply it to the returned text itself.
    return engine::ResultText(Call(SdkMethod::getFireBaseCfgString, {strKey}));
}

int64_t TzSDK::getFireBaseCfgLong(const std::string& strKey) {
    // Read with ResultLong, so a value such as 3000000000, which does not fit 32 bits, is not
    // narrowed on the way to the caller.
    return engine::ResultLong(Call(SdkMethod::getFireBaseCfgLong, {strKey}));
}

std::string TzSDK::getFirebaseRankID() {
    return engine::ResultText(Call(SdkMethod::getFirebaseRankID));
}

std::string TzSDK::getFireBaseDBData(const std::string& strUrl) {
    return engine::ResultText(Call(SdkMethod::getFireBaseDBData, {strUrl}));
}

void TzSDK::submitFireBaseScore(const std::string& strGame, int32_t nScore) {
    // The name precedes the score, the reverse of submitScoreToCatagory. The score is not compared
    // with an earlier one here, so a lower score is sent too.
    Call(SdkMethod::submitFireBaseScore, {strGame, nScore});
}

void TzSDK::getFireBaseScores(const std::string& strGame) {
    // Asks and returns nothing: what the Java method hands back is dropped, so scores cannot be
    // obtained from this call's return.
    Call(SdkMethod::getFireBaseScores, {strGame});
}

void TzSDK::getFireBaseScoreByFBUserID(const std::string& strGame, const std::string& strID) {
    Call(SdkMethod::getFireBaseScoreByFBUserID, {strGame, strID});
}

void TzSDK::getFireBaseInfoboxVersion(const std::string& strGame) {
    Call(SdkMethod::getFireBaseInfoboxVersion, {strGame});
}

void TzSDK::getFireBaseInfoboxUpdate(const std::string& strGame, const std::string& strLanguage) {
    Call(SdkMethod::getFireBaseInfoboxUpdate, {strGame, strLanguage});
}

void TzSDK::uploadFirebaseFile(const std::string& strGameName, const std::string& strFilePath,
                               const std::string& strMetaDataKeys) {
    // The metadata keys travel as one string. It is not split or checked here, so its separator is
    // a matter between the caller and the SDK.
    Call(SdkMethod::uploadFirebaseFile, {strGameName, strFilePath, strMetaDataKeys});
}

void TzSDK::forceUploadFirebaseFile(const std::string& strGameName, const std::string& strFilePath,
                                    const std::string& strMetaDataKeys) {
    // The same arguments as uploadFirebaseFile with another method name. Forcing is therefore
    // decided in Java, and this side performs no comparison of versions.
    Call(SdkMethod::forceUploadFirebaseFile, {strGameName, strFilePath, strMetaDataKeys});
}

void TzSDK::uploadFirebaseExceptionFile(const std::string& strGameName,
                                        const std::string& strFilePath) {
    Call(SdkMethod::uploadFirebaseExceptionFile, {strGameName, strFilePath});
}

void TzSDK::downloadFirebaseFile(const std::string& strGameName, const std::string& strFileName,
                                 const std::string& strFileTmp) {
    // Three strings in the order game, file, temporary file; forceDownloadFirebaseFile uses the
    // same order. Neither method looks at the local file or moves it afterwards.
    Call(SdkMethod::downloadFirebaseFile, {strGameName, strFileName, strFileTmp});
}

void TzSDK::forceDownloadFirebaseFile(const std::string& strGameName,
                                      const std::string& strFileName,
                                      const std::string& strFileTmp) {
    Call(SdkMethod::forceDownloadFirebaseFile, {strGameName, strFileName, strFileTmp});
}

void TzSDK::DeleteFirebaseFile(const std::string& strGameName, const std::string& strFileName) {
    Call(SdkMethod::DeleteFirebaseFile, {strGameName, strFileName});
}

void TzSDK::setFirebaseReplaceDataComplete() {
    // A plain signal without arguments: it does not say which file was meant, so the game should
    // send it just after the replacement it reports.
    Call(SdkMethod::setFirebaseReplaceDataComplete);
}

void TzSDK::getFirebaseMetaData(const std::string& strGameName, const std::string& strFileName,
                                const std::string& strMetaDataKeys) {
    Call(SdkMethod::getFirebaseMetaData, {strGameName, strFileName, strMetaDataKeys});
}

int32_t TzSDK::cancelDownloadFirebaseFile() {
    // The one method among the cloud file calls here that returns the SDK's number; the upload,
    // download, delete and metadata calls drop theirs.
    return engine::ResultInt(Call(SdkMethod::cancelDownloadFirebaseFile));
}

void TzSDK::isNeedDownloadFirebaseFile(const std::string& strGameName,
                                       const std::string& strFileName) {
    // Phrased as a question, yet it returns nothing. The callback index for this question is
    // registered by setFireBaseIsNeedDownloadFileCallBack.
    Call(SdkMethod::isNeedDownloadFirebaseFile, {strGameName, strFileName});
}

// ---- language, time, version, paths
std::string TzSDK::getLocalLanguage() {
    return engine::ResultText(Call(SdkMethod::getLocalLanguage));
}

std::string TzSDK::getAllLocalLanguage() {
    return engine::ResultText(Call(SdkMethod::getAllLocalLanguage));
}

int64_t TzSDK::getNetUTCTimeSec() {
    // Seconds are kept in 64 bits. A 32-bit count ends at 2147483647, which UTC time reaches in
    // 2038.
    return engine::ResultLong(Call(SdkMethod::getNetUTCTimeSec));
}

void TzSDK::refreshOnceRealNetTime() {
    // Returns no time itself. getRealNetUTCTimeSec is a separate call, and this method gives no
    // sign of when a refreshed value can be read.
    Call(SdkMethod::refreshOnceRealNetTime);
}

int64_t TzSDK::getRealNetUTCTimeSec() {
    return engine::ResultLong(Call(SdkMethod::getRealNetUTCTimeSec));
}

int32_t TzSDK::getVersion() {
    return engine::ResultInt(Call(SdkMethod::getVersion));
}

std::string TzSDK::getVersionName() {
    return engine::ResultText(Call(SdkMethod::getVersionName));
}

int32_t TzSDK::getInfoboxVersion() {
    return engine::ResultInt(Call(SdkMethod::getInfoboxVersion));
}

int32_t TzSDK::ifInstallSoftware(const std::string& packageName) {
    return engine::ResultInt(Call(SdkMethod::ifInstallSoftware, {packageName}));
}

void TzSDK::openUrl(const std::string& strUrl) {
    // Hands the address to the Java class, while emailTo uses the engine's own URL opener. Nothing
    // is encoded here, so the caller supplies a finished address.
    Call(SdkMethod::openUrl, {strUrl});
}

void TzSDK::requestImpressionUrl(const std::string& strUrl) {
    Call(SdkMethod::requestImpressionUrl, {strUrl});
}

std::string TzSDK::GetInternalPath() {
    return engine::ResultText(Call(SdkMethod::GetInternalPath));
}

// ---- notifications, vibration, clipboard, album
void TzSDK::startNotification(int32_t notificationID, int32_t day, int32_t hour, int32_t minute,
                              const std::string& strTitle, const std::string& strContent) {
    // The schedule numbers are sent as they come and are not checked: an hour of 25 would be
    // passed on as 25. Title and content are single texts here and lists in the two forms below.
    Call(SdkMethod::startNotification, {notificationID, day, hour, minute, strTitle, strContent});
}

void TzSDK::startNotificationNew(int32_t notificationID, int32_t day, int32_t hour, int32_t minute,
                                 const std::vector<std::string>& strTitle,
                                 const std::vector<std::string>& strContent) {
    // Title and content are two separate lists. Their lengths are not compared, so the caller has
    // to keep matching entries at the same position in both.
    Call(SdkMethod::startNotificationNew,
         {notificationID, day, hour, minute, strTitle, strContent});
}

void TzSDK::startNotificationWeek(int32_t notificationID, int32_t day, int32_t hour, int32_t minute,
                                  const std::vector<std::string>& strTitle,
                                  const std::vector<std::string>& strContent, int32_t weekday) {
    // The first six arguments match startNotificationNew and the weekday is added at the end. How
    // weekdays are numbered is not settled here; the value is just passed on.
    Call(SdkMethod::startNotificationWeek,
         {notificationID, day, hour, minute, strTitle, strContent, weekday});
}

void TzSDK::cancelAllNotifications() {
    Call(SdkMethod::cancelAllNotifications);
}

void TzSDK::cancelNotificationById(int32_t id) {
    Call(SdkMethod::cancelNotificationById, {id});
}

void TzSDK::saveImageToPhotoAlbum(const std::string& path) {
    Call(SdkMethod::saveImageToPhotoAlbum, {path});
}

// count is not sent, so vibrate(200, 3) makes a single call with 200. A caller that wants repeats
// has to make them itself.
void TzSDK::vibrate(int64_t milSec, int32_t /*count*/) {
    Call(SdkMethod::vibrate, {milSec});
}

// Neither parameter is sent: vibrateLight(50, 1) and vibrateLight(500, 5) are the same request.
void TzSDK::vibrateLight(int64_t /*milSec*/, int32_t /*count*/) {
    Call(SdkMethod::vibrateLight);
}

void TzSDK::copyToClipboard(const std::string& strText) {
    Call(SdkMethod::copyToClipboard, {strText});
}

void TzSDK::selectFromAlbum() {
    Call(SdkMethod::selectFromAlbum);
}

// ---- analytics
void TzSDK::firebaseEvent(const std::string& sName) {
    Call(SdkMethod::firebaseEvent, {sName});
}

void TzSDK::firebaseEvent(const std::string& sName, const std::string& sJsonProperty) {
    // Uses its own constant, firebaseEventWithProperties, where the ad overloads reuse one name
    // for both forms. The property text is passed on without being checked as JSON.
    Call(SdkMethod::firebaseEventWithProperties, {sName, sJsonProperty});
}

void TzSDK::firebaseEventBatch(const std::string& sName) {
    // Passing a std::string as second argument selects the overload below. Java thus receives two
    // arguments for both batch forms, unlike firebaseEvent, whose short form sends the name alone.
    firebaseEventBatch(sName, std::string());
}

void TzSDK::firebaseEventBatch(const std::string& sName, const std::string& sJsonProperty) {
    Call(SdkMethod::firebaseEventBatch, {sName, sJsonProperty});
}

void TzSDK::firebaseEventBatchOverride(const std::string& sName) {
    // The same hand-over as in firebaseEventBatch, so a change to the sending needs to be made in
    // the longer overload alone.
    firebaseEventBatchOverride(sName, std::string());
}

void TzSDK::firebaseEventBatchOverride(const std::string& sName, const std::string& sJsonProperty) {
    Call(SdkMethod::firebaseEventBatchOverride, {sName, sJsonProperty});
}

void TzSDK::firebaseSetUserProperty(const std::string& strName, const std::string& strValue) {
    Call(SdkMethod::firebaseSetUserProperty, {strName, strValue});
}

int32_t TzSDK::isIphoneX() {
    // Really asks Java, unlike the Apple ID queries further down, which answer 0 without a call.
    return engine::ResultInt(Call(SdkMethod::isIphoneX));
}

int32_t TzSDK::isIphone() {
    return engine::ResultInt(Call(SdkMethod::isIphone));
}

void TzSDK::setAdLoadingViewText(const std::string& sText) {
    Call(SdkMethod::setAdLoadingViewText, {sText});
}

// Gives an empty string without asking Java, so callers must be able to go on without an id. An
// empty answer is the normal case and not a sign of a failed call.
std::string TzSDK::getAdvertisingId() {
    return {};
}

std::string TzSDK::getTGADistinctID() {
    return engine::ResultText(Call(SdkMethod::getTGADistinctID));
}

void TzSDK::setTGADistinctID(const std::string& distinctid) {
    // The id is not kept on this side: getTGADistinctID asks Java again and does not return a copy
    // of what was set here.
    Call(SdkMethod::setTGADistinctID, {distinctid});
}

void TzSDK::loginTGA(const std::string& loginid) {
    Call(SdkMethod::loginTGA, {loginid});
}

void TzSDK::logoutTGA() {
    Call(SdkMethod::logoutTGA);
}

void TzSDK::TGAEvent(const std::string& eventName, const std::string& eventProperties) {
    // Name and properties are sent as two texts. The properties are not parsed, so malformed text
    // is not noticed before it reaches Java.
    Call(SdkMethod::TGAEvent, {eventName, eventProperties});
}

void TzSDK::setTGAEventPublicProperties(const std::string& publicProperties) {
    Call(SdkMethod::setTGAEventPublicProperties, {publicProperties});
}

void TzSDK::setTGAUserProperties(const std::string& userProperties) {
    Call(SdkMethod::setTGAUserProperties, {userProperties});
}

void TzSDK::setTGAUserPropertiesOnce(const std::string& userProperties) {
    // Takes the same kind of text as setTGAUserProperties and addTGAUserProperties. The three
    // differ in the Java method alone, so the choice between them decides how existing values are
    // treated there.
    Call(SdkMethod::setTGAUserPropertiesOnce, {userProperties});
}

void TzSDK::addTGAUserProperties(const std::string& userProperties) {
    Call(SdkMethod::addTGAUserProperties, {userProperties});
}

void TzSDK::YAMEvent(const std::string& eventName, const std::string& eventProperties) {
    Call(SdkMethod::YAMEvent, {eventName, eventProperties});
}

void TzSDK::YAMSetUserProfile(const std::string& properties) {
    Call(SdkMethod::YAMSetUserProfile, {properties});
}

void TzSDK::YAMAddUserProfile(const std::string& properties) {
    Call(SdkMethod::YAMAddUserProfile, {properties});
}

void TzSDK::setIsNewUser(int32_t newUser) {
    Call(SdkMethod::setIsNewUser, {newUser});
}

std::string TzSDK::getFirebaseTestVaule1(int32_t nIndex) {
    // The index is not range checked here. The name is spelled Vaule in the SdkMethod constant as
    // well, so a rename has to cover both places.
    return engine::ResultText(Call(SdkMethod::getFirebaseTestVaule1, {nIndex}));
}

std::string TzSDK::getFirebaseTestVaule2(int32_t nIndex) {
    return engine::ResultText(Call(SdkMethod::getFirebaseTestVaule2, {nIndex}));
}

std::string TzSDK::getFirebaseTestGroupID() {
    return engine::ResultText(Call(SdkMethod::getFirebaseTestGroupID));
}

std::string TzSDK::getFirebaseTestTestID() {
    return engine::ResultText(Call(SdkMethod::getFirebaseTestTestID));
}

void TzSDK::FacebookEvent(const std::string& eventName) {
    Call(SdkMethod::FacebookEvent, {eventName});
}

void TzSDK::addDayCompleteLevel() {
    // No day or level count is held here. Calling it twice for one level sends it twice, so the
    // caller has to make sure that it runs once.
    Call(SdkMethod::addDayCompleteLevel);
}

void TzSDK::SucPassLevel() {
    Call(SdkMethod::SucPassLevel);
}

void TzSDK::addEventSentCountry(const std::string& country) {
    Call(SdkMethod::addEventSentCountry, {country});
}

void TzSDK::sendLevelEventToFB() {
    Call(SdkMethod::sendLevelEventToFB);
}

void TzSDK::sendAdEventToFB() {
    Call(SdkMethod::sendAdEventToFB);
}

// ---- consent, region, levels, leaderboard queries
void TzSDK::initNotification() {}

// Empty like initNotification above it. The startNotification methods do not check for either, so
// they can be called without them.
void TzSDK::initNotificationNew() {}

void TzSDK::setGDPRResult(int32_t nResult) {
    // The number is forwarded without being mapped or stored, so the caller must use the codes
    // that the SDK expects.
    Call(SdkMethod::setGDPRResult, {nResult});
}

bool TzSDK::isGDPRRegion() {
    // With the comparison against 1, an answer other than 1 reads as outside the region. Code that
    // must treat an unknown region with more care cannot see the difference from this bool.
    return engine::ResultInt(Call(SdkMethod::isGDPRRegion)) == 1;
}

void TzSDK::showCFSecond() {
    Call(SdkMethod::showCFSecond);
}

std::string TzSDK::getCountryCode() {
    return engine::ResultText(Call(SdkMethod::getCountryCode));
}

void TzSDK::getGameCenterPlayerCenteredScores(const std::string& leaderboardID) {
    // The three leaderboard queries here take the board's id and drop the Java result. They differ
    // in method name, and none of them returns a score.
    Call(SdkMethod::getGameCenterPlayerCenteredScores, {leaderboardID});
}

void TzSDK::getGameCenterTopScores(const std::string& leaderboardID) {
    Call(SdkMethod::getGameCenterTopScores, {leaderboardID});
}

void TzSDK::getPlayerScore(const std::string& leaderboardID) {
    Call(SdkMethod::getPlayerScore, {leaderboardID});
}

int32_t TzSDK::getInterstitialIndex() {
    return engine::ResultInt(Call(SdkMethod::getInterstitialIndex));
}

void TzSDK::openGameAppStore(const std::string& appstoreid) {
    Call(SdkMethod::openGameAppStore, {appstoreid});
}

void TzSDK::gameLoadFinish() {
    Call(SdkMethod::gameLoadFinish);
}

void TzSDK::addDayStartLevel() {
    Call(SdkMethod::addDayStartLevel);
}

void TzSDK::startLevel(int32_t nLevelID) {
    // The level id is not remembered, so finishLevel does not verify that the same level was
    // started. Keeping the two calls paired is up to the game.
    Call(SdkMethod::startLevel, {nLevelID});
}

void TzSDK::finishLevel(int32_t nLevelID) {
    Call(SdkMethod::finishLevel, {nLevelID});
}

void TzSDK::setSyncType(int32_t type) {
    // The type is passed on as a bare integer without a range check, and it does not change how
    // the methods in this class behave.
    Call(SdkMethod::setSyncType, {type});
}

// ---- other accounts, files, device
bool TzSDK::isGoogleAlreadyLogin() {
    return engine::ResultInt(Call(SdkMethod::isGoogleAlreadyLogin)) == 1;
}

// The client id is accepted but not sent, so logins with different ids make the same Java call.
void TzSDK::loginGoogle(const std::string& /*clientid*/) {
    Call(SdkMethod::loginGoogle);
}

void TzSDK::logoutGoogle() {
    Call(SdkMethod::logoutGoogle);
}

// Apple ID is answered without Java: support and login state are a fixed 0, login and logout do
// nothing, and the user id is empty. Code that asks this first can leave out the rest.
int32_t TzSDK::isSupportAppleID() {
    return 0;
}

int32_t TzSDK::isAppleIDAlreadyLogin() {
    return 0;
}

void TzSDK::loginAppleID() {}

void TzSDK::logoutAppleID() {}

// The empty text agrees with isAppleIDAlreadyLogin, which reports 0, so the two answers cannot
// contradict each other.
std::string TzSDK::getAppleUserID() {
    return {};
}

int32_t TzSDK::renameFile(const std::string& oldName, const std::string& newName) {
    // The old name goes first. The SDK's number is returned unread, so the caller has to check it
    // to learn whether the file was renamed.
    return engine::ResultInt(Call(SdkMethod::renameFile, {oldName, newName}));
}

int64_t TzSDK::getAvailMemory() {
    // The value keeps its 64 bits and whatever unit the SDK uses; no conversion takes place here.
    return engine::ResultLong(Call(SdkMethod::getAvailMemory));
}

std::string TzSDK::getDeviceID() {
    return engine::ResultText(Call(SdkMethod::getDeviceID));
}

// ---- own leaderboards, events and placements
void TzSDK::getOwnValues(const std::vector<std::string>& fields, int32_t /*count*/) {
    // count stays behind, as in the interstitial set-up: the whole list is sent, even if count
    // names fewer fields than it holds.
    Call(SdkMethod::getOwnValues, {fields});
}

void TzSDK::setOwnValues(const std::string& jsonData) {
    // The text is handed over unparsed. Despite the matching names, getOwnValues takes a list of
    // field names and this method a single string.
    Call(SdkMethod::setOwnValues, {jsonData});
}

void TzSDK::setTzLeaderBoardScores(int32_t score) {
    Call(SdkMethod::setTzLeaderBoardScores, {score});
}

void TzSDK::getTzGlobalLeaderBoard(const std::vector<std::string>& fields, int32_t /*count*/,
                                   int32_t limit) {
    // limit is sent but count is not. With three fields, a count of 2 and a limit of 10, Java gets
    // all three fields and the 10.
    Call(SdkMethod::getTzGlobalLeaderBoard, {fields, limit});
}

void TzSDK::getTzLocalLeaderBoard(const std::vector<std::string>& fields, int32_t /*count*/,
                                  int32_t limit) {
    Call(SdkMethod::getTzLocalLeaderBoard, {fields, limit});
}

void TzSDK::getTzFriendsLeaderBoard(const std::vector<std::string>& fields, int32_t /*count*/,
                                    int32_t limit, const std::vector<std::string>& friendList,
                                    int32_t /*friendCount*/) {
    // Five parameters shrink to three arguments in the order fields, limit, friendList. Both
    // counts are left out, so the friend list must hold just the friends to ask for.
    Call(SdkMethod::getTzFriendsLeaderBoard, {fields, limit, friendList});
}

void TzSDK::ClaimReward() {
    Call(SdkMethod::ClaimReward);
}

void TzSDK::GetActiveTimeAndRank() {
    Call(SdkMethod::GetActiveTimeAndRank);
}

void TzSDK::JoinActive(const std::string& jsonData) {
    // Returns nothing, and the JSON text is not checked here. The callback index for joining is
    // registered by setJoinActiveCallBack.
    Call(SdkMethod::JoinActive, {jsonData});
}

void TzSDK::ActiveUploadScore(const std::string& gameType, int32_t score) {
    // The game type precedes the score. The call does not check whether JoinActive was made
    // before, so that order is left to the game.
    Call(SdkMethod::ActiveUploadScore, {gameType, score});
}

void TzSDK::ActiveModifyProperty(const std::string& jsonData) {
    Call(SdkMethod::ActiveModifyProperty, {jsonData});
}

void TzSDK::reachPlacementBanner(const std::string& name) {
    // Banner, interstitial and rewarded video each have their own Java method for a reached
    // placement. This reports the name and does not itself ask for an ad to be shown.
    Call(SdkMethod::reachPlacementBanner, {name});
}

void TzSDK::reachPlacementInterstitial(const std::string& name) {
    Call(SdkMethod::reachPlacementInterstitial, {name});
}

void TzSDK::reachPlacementRewardVideo(const std::string& name) {
    Call(SdkMethod::reachPlacementRewardVideo, {name});
}

void TzSDK::clearTzSDKAllData() {
    // Just the call to Java: this class has no cached values to reset, but copies the game made of
    // earlier answers stay as they are.
    Call(SdkMethod::clearTzSDKAllData);
}

std::string TzSDK::gEtDeTeSFRV() {
    return engine::ResultText(Call(SdkMethod::gEtDeTeSFRV));
}

bool TzSDK::isTestAdsID() {
    // Yes is again the value 1 alone, so a failed call is not reported separately to the caller.
    return engine::ResultInt(Call(SdkMethod::isTestAdsID)) == 1;
}
