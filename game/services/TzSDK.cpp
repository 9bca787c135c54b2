#include "TzSDK.h"

#include <exception>

#include "ServicesSettings.h"
#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/UrlEncode.h"

namespace {

void LogFailure(const char* operation, const char* message) {
    engine::Log::Error(std::string("Error when HarlseyIAPSDK.") + operation + ":" + message);
}

// One static method of the SDK's class. A failing call must not take the frame down:
// it is logged and answers none.
engine::BridgeResult Call(const char* method, const engine::BridgeArgs& args = {}) {
    try {
        return engine::NativeBridge::Call(TzSDK::kJavaClass, method, args);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("TzSDK.") + method + " failed:" + e.what());
        return {};
    }
}

}  // namespace

const char* const TzSDK::FEEDBACK_EMAIL = services_settings::kSupportEmail;

void TzSDK::Register(const char* operation, const std::string& receiverName,
                     std::initializer_list<std::pair<int32_t, Callback>> callbacks) {
    try {
        for (const auto& [index, method] : callbacks) {
            engine::NativeBridge::Call(kJavaClass, "sbUCBFns", {index, receiverName, method});
        }
    } catch (const std::exception& e) {
        LogFailure(operation, e.what());
    }
}

// ---- callback registration, by index
void TzSDK::subscribeCallBackFunctions(int32_t callbackindex, const std::string& receiverName,
                                       const std::string& metholdname) {
    try {
        engine::NativeBridge::Call(kJavaClass, "sbUCBFns",
                                   {callbackindex, receiverName, metholdname});
    } catch (const std::exception& e) {
        LogFailure("subscribeCallBackFunctions", e.what());
    }
}

void TzSDK::TestAnrEvent(const std::string& /*funName*/, int64_t /*startTime*/,
                         int64_t /*maxTimeMilSec*/) {}

// ---- advertising: set-up, banner, interstitials, rewarded videos, native ads
void TzSDK::initAmazonWithTestMode(const std::string& appkey, const std::string& bannerslotid,
                                   const std::string& interslotid) {
    Call("iAznTM", {appkey, bannerslotid, interslotid});
}

void TzSDK::initAmazon(const std::string& appkey, const std::string& bannerslotid,
                       const std::string& interslotid) {
    Call("iAzn", {appkey, bannerslotid, interslotid});
}

void TzSDK::initBanner(const std::vector<std::string>& adunits, int32_t count, int32_t isBottom,
                       int32_t isAutoShow) {
    Call("iB", {adunits, count, isBottom, isAutoShow});
}

void TzSDK::initBannerNav(const std::vector<std::string>& adunits, int32_t count, int32_t isBottom,
                          int32_t isAutoShow) {
    Call("iBNav", {adunits, count, isBottom, isAutoShow});
}

void TzSDK::initInterstitial(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call("iIWA", {adunits});
}

void TzSDK::initInterstitialGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call("iIG", {adunits});
}

void TzSDK::initInterstitialSyncGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call("iISG", {adunits});
}

void TzSDK::initRewardVideo(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call("iRVWA", {adunits});
}

void TzSDK::initRewardVideoGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call("iRVG", {adunits});
}

void TzSDK::initRewardVideoSyncGroup(const std::vector<std::string>& adunits, int32_t /*count*/) {
    Call("iRVSG", {adunits});
}

bool TzSDK::ifSucFetchBanner() {
    return engine::ResultInt(Call("iSFB")) == 1;
}

void TzSDK::showBanner() {
    Call("shB");
}

void TzSDK::hideBanner() {
    Call("hdB");
}

void TzSDK::removeBanner() {
    Call("rvB");
}

int32_t TzSDK::isCanShowInterstitial() {
    return engine::ResultInt(Call("iCSIWA"));
}

int32_t TzSDK::isCanShowInterstitialGroup() {
    return engine::ResultInt(Call("iCSIG"));
}

int32_t TzSDK::isCanShowInterstitialGroup(const std::string& placement) {
    return engine::ResultInt(Call("iCSIG", {placement}));
}

int32_t TzSDK::isCanShowInterstitialSyncGroup() {
    return engine::ResultInt(Call("iCSISG"));
}

int32_t TzSDK::isCanShowInterstitialInterval(int32_t nIntervalSec) {
    return engine::ResultInt(Call("iCSIWAI", {nIntervalSec}));
}

int32_t TzSDK::isCanShowInterstitialGroupInterval(int32_t nIntervalSec) {
    return engine::ResultInt(Call("iCSIGI", {nIntervalSec}));
}

int32_t TzSDK::isCanShowInterstitialGroupInterval(int32_t nIntervalSec,
                                                  const std::string& placement) {
    return engine::ResultInt(Call("iCSIGI", {nIntervalSec, placement}));
}

int32_t TzSDK::isCanShowInterstitialSyncGroupInterval(int32_t nIntervalSec) {
    return engine::ResultInt(Call("iCSISGI", {nIntervalSec}));
}

std::string TzSDK::showInterstitial() {
    return engine::ResultText(Call("shIWA"));
}

std::string TzSDK::showInterstitialGroup() {
    return engine::ResultText(Call("shIG"));
}

std::string TzSDK::showInterstitialGroup(const std::string& placement) {
    return engine::ResultText(Call("shIG", {placement}));
}

std::string TzSDK::showInterstitialSyncGroup() {
    return engine::ResultText(Call("shISG"));
}

std::string TzSDK::showInterstitialInterval(int32_t nIntervalSec) {
    return engine::ResultText(Call("shIWAI", {nIntervalSec}));
}

std::string TzSDK::showInterstitialGroupInterval(int32_t nIntervalSec) {
    return engine::ResultText(Call("shIGI", {nIntervalSec}));
}

std::string TzSDK::showInterstitialGroupInterval(int32_t nIntervalSec,
                                                 const std::string& placement) {
    return engine::ResultText(Call("shIGI", {nIntervalSec, placement}));
}

std::string TzSDK::showInterstitialSyncGroupInterval(int32_t nIntervalSec) {
    return engine::ResultText(Call("shISGI", {nIntervalSec}));
}

int32_t TzSDK::isRewardVideoHP() {
    return engine::ResultInt(Call("isRVHP"));
}

int32_t TzSDK::isCanShowRewardVideo() {
    return engine::ResultInt(Call("iCSRVWA"));
}

int32_t TzSDK::isCanShowRewardVideoGroup() {
    return engine::ResultInt(Call("iCSRVG"));
}

int32_t TzSDK::isCanShowRewardVideoGroup(const std::string& placement) {
    return engine::ResultInt(Call("iCSRVG", {placement}));
}

int32_t TzSDK::isCanShowRewardVideoSyncGroup() {
    return engine::ResultInt(Call("iCSRVSG"));
}

void TzSDK::showRewardVideo() {
    Call("shRVWA");
}

void TzSDK::showRewardVideoGroup() {
    Call("shRVG");
}

void TzSDK::showRewardVideoGroup(const std::string& placement) {
    Call("shRVG", {placement});
}

void TzSDK::showRewardVideoSyncGroup() {
    Call("shRVSG");
}

void TzSDK::initNativeAds(const std::string& strAdunit, int32_t nWidthPixel, int32_t nHeightPixel,
                          float fScale) {
    Call("iNA", {strAdunit, nWidthPixel, nHeightPixel, fScale});
}

int32_t TzSDK::isCanShowNativeAds() {
    return engine::ResultInt(Call("iNACS"));
}

void TzSDK::showNativeAds() {
    Call("sNA");
}

void TzSDK::hideNativeAds() {
    Call("hNA");
}

void TzSDK::hideAndRefreshNativeAds() {
    Call("hARNA");
}

void TzSDK::hideAndRefreshNativeAdsInterval(int32_t nIntervalSec) {
    Call("hARNAI", {nIntervalSec});
}

// ---- callback registrations, one "sbUCBFns" call per index
void TzSDK::setLocalVideoCallBackName(const std::string& receiverName, const Callback& closefunc) {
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
    Register("setAdShowCloseClickCallBack", receiverName,
             {{CALLBACK_TYPE_ADS_SHOW, showadfunc},
              {CALLBACK_TYPE_ADS_HIDE, closeadfunc},
              {CALLBACK_TYPE_ADS_CLICK, clickfunc}});
}

void TzSDK::setAdFetchCallBack(const std::string& receiverName, const Callback& fetchSuccessFunc,
                               const Callback& fetchFailedFunc) {
    Register("setAdFetchCallBack", receiverName,
             {{CALLBACK_TYPE_FETCHSUCCESSAD, fetchSuccessFunc},
              {CALLBACK_TYPE_FETCHFAILEDAD, fetchFailedFunc}});
}

void TzSDK::setRewardVedioCallBack(const std::string& receiverName, const Callback& finishivfunc,
                                   const Callback& notfinishivfunc) {
    Register("setRewardVedioCallBack", receiverName,
             {{CALLBACK_TYPE_REWARDADS_FINISHED, finishivfunc},
              {CALLBACK_TYPE_REWARDADS_INTERRUPT, notfinishivfunc}});
}

void TzSDK::setFacebookLoginCallBack(const std::string& receiverName,
                                     const Callback& loginsuccessfunc,
                                     const Callback& loginfailedfunc) {
    Register("setFacebookLoginCallBack", receiverName,
             {{CALLBACK_TYPE_FACEBOOK_LOGINSUCCESS, loginsuccessfunc},
              {CALLBACK_TYPE_FACEBOOK_LOGINFAILED, loginfailedfunc}});
}

void TzSDK::setFacebookReqPublishPermissionCallBack(const std::string& receiverName,
                                                    const Callback& reqsuccessfunc,
                                                    const Callback& reqfailedfunc) {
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
    Register("setFireBaseGetMetaDataCallBack", receiverName,
             {{CALLBACK_TYPE_FIREBASEGETMATADATASUCCESS, successfunc},
              {CALLBACK_TYPE_FIREBASEGETMATADATAFAILED, failedfunc}});
}

void TzSDK::setFireBaseIsNeedDownloadFileCallBack(const std::string& receiverName,
                                                  const Callback& func) {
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

void TzSDK::setShowGDPRDialogCallBack_ios(const std::string& /*receiverName*/,
                                          const Callback& /*showfunc*/) {}

void TzSDK::setShowGDPRDialogCallBack_android(const std::string& receiverName,
                                              const std::string& func_name) {
    Register("setShowGDPRDialogCallBack_android", receiverName,
             {{CALLBACK_TYPE_SHOWGDPRDIALOG, func_name}});
}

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

void TzSDK::setAppleIDLoginCallBack(const std::string& /*receiverName*/,
                                    const Callback& /*loginsuccessfunc*/,
                                    const Callback& /*loginfailedfunc*/) {}

void TzSDK::setGetUserInfoCallBack(const std::string& receiverName, const Callback& successfunc) {
    Register("setGetUserInfoCallBack", receiverName,
             {{CALLBACK_TYPE_GET_USERINFO_VALUES, successfunc}});
}

void TzSDK::setGetGlobalLeaderBoardCallBack(const std::string& receiverName,
                                            const Callback& successfunc) {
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
    Register("setOnNewIntentCallBack", receiverName,
             {{CALLBACK_TYPE_ONNEWINTENT_CALLBACK, successfunc}});
}

// ---- leaderboards and achievements
void TzSDK::authenticateLocalPlayer() {
    Call("gcahLP");
}

void TzSDK::submitScoreToCatagory(int32_t score, const std::string& chcat) {
    Call("sbScTC", {score, chcat});
}

void TzSDK::showLeaderboard(const std::string& chcat) {
    Call("shLb", {chcat});
}

void TzSDK::showGameCenter() {
    Call("shGC");
}

void TzSDK::reportAchievement(const std::string& identifier, int32_t /*percentComplete*/,
                              int32_t /*showCompletionBanner*/) {
    Call("rtAm", {identifier});
}

void TzSDK::showAchievements() {
    Call("shAm");
}

// ---- rating, mail, sharing, store pages
void TzSDK::rateAppSystem(const std::string& sname, const std::string& sid) {
    Call("sRaAp", {sname, sid});
}

void TzSDK::rateAppPopup(const std::string& /*sname*/, const std::string& /*sid*/) {
    Call("sRaApN");
}

int32_t TzSDK::isCanRatePopup() {
    return 0;
}

void TzSDK::dianZan() {
    Call("TzDZn");
}

std::string TzSDK::getEmailBody() {
    return engine::ResultText(Call("gElBd"));
}

// No Java call: the mail goes to the system's URL opener. Subject and body are
// form-encoded; the address is encoded too, so that no part can add fields of its own.
void TzSDK::emailTo(const std::string& body, const std::string& address,
                    const std::string& subject) {
    try {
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
    Call("mlWA", {address, subject, body, attachPath});
}

void TzSDK::mailWithMultiAttach(const std::string& address, const std::string& subject,
                                const std::string& body,
                                const std::vector<std::string>& attachPath) {
    Call("mlWMA", {address, subject, body, attachPath});
}

void TzSDK::shareApp(const std::string& stext, const std::string& img, const std::string& sname,
                     const std::string& sid) {
    Call("saA", {stext, img, sname, sid});
}

void TzSDK::shareAppAllUrl(const std::string& stext, const std::string& img,
                           const std::string& sname, const std::string& sid) {
    Call("saAAU", {stext, img, sname, sid});
}

void TzSDK::faceBook(const std::string& sName, const std::string& sID) {
    Call("TzFB", {sName, sID});
}

void TzSDK::startFacebook(const std::string& sFullUrl) {
    Call("TzSFB", {sFullUrl});
}

void TzSDK::instagram(const std::string& sName) {
    Call("TzIg", {sName});
}

void TzSDK::twitter(const std::string& sName) {
    Call("TzTt", {sName});
}

void TzSDK::shareAppFacebook(const std::string& stext, const std::string& img,
                             const std::string& sname, const std::string& sid) {
    Call("saAF", {stext, img, sname, sid});
}

void TzSDK::shareAppTwitter(const std::string& stext, const std::string& img,
                            const std::string& sname, const std::string& sid) {
    Call("saAT", {stext, img, sname, sid});
}

void TzSDK::shareAppInstagram(const std::string& stext, const std::string& img,
                              const std::string& sname, const std::string& sid) {
    Call("saAI", {stext, img, sname, sid});
}

void TzSDK::openStore() {
    Call("TzOpSo");
}

void TzSDK::openStoreApp(const std::string& sPackageName) {
    Call("TzOpSoA", {sPackageName});
}

// ---- social accounts
bool TzSDK::isFacebookAlreadyLogin() {
    return engine::ResultInt(Call("iFAlL")) == 1;
}

void TzSDK::loginFacebook() {
    Call("TzLgFb");
}

void TzSDK::loginFacebookWithFriends() {
    Call("TzLgFbWFd");
}

void TzSDK::logoutFacebook() {
    Call("TzLtFb");
}

void TzSDK::shareFacebook(const std::string& shareUrl, const std::string& shareTitle,
                          const std::string& shareDescription) {
    Call("TzSaFb", {shareUrl, shareTitle, shareDescription});
}

void TzSDK::inviteFacebook(const std::string& appLinkUrl, const std::string& previewImgUrl) {
    Call("TzIvFb", {appLinkUrl, previewImgUrl});
}

void TzSDK::getFacebookUserGameFriends() {
    Call("gFBUGFd");
}

void TzSDK::requestPublishPermission() {
    Call("rqPshPs");
}

void TzSDK::getFacebookFriendsImage(const std::string& strUserId) {
    Call("gFbFdIg", {strUserId});
}

std::string TzSDK::getFacebookUserID() {
    return engine::ResultText(Call("gFbUId"));
}

std::string TzSDK::getFacebookUserName() {
    return engine::ResultText(Call("gFbUNa"));
}

std::string TzSDK::getGoogleUserID() {
    return engine::ResultText(Call("gGgUId"));
}

std::string TzSDK::getGoogleUserName() {
    return engine::ResultText(Call("gGgUNa"));
}

// ---- attribution and local videos
void TzSDK::tenjinEvent(const std::string& strEvent) {
    Call("tjE", {strEvent});
}

void TzSDK::tenjinEventWithValue(const std::string& strEvent, int32_t nVal) {
    Call("tjEWV", {strEvent, nVal});
}

void TzSDK::initLocalVideo(const std::string& strPath, int32_t nWidth, int32_t nHeight) {
    Call("itLlV", {strPath, nWidth, nHeight});
}

int32_t TzSDK::ifSucFetchLocalVideo() {
    return engine::ResultInt(Call("iScLV"));
}

void TzSDK::showLocalVideo() {
    Call("swLV");
}

// ---- permissions and device state
int32_t TzSDK::isHaveMicrophone() {
    return engine::ResultInt(Call("TzIHMP"));
}

void TzSDK::requestMicrophone() {
    Call("TzRqMP");
}

void TzSDK::requestExternalStorage() {
    Call("TzRqES");
}

void TzSDK::requestCamera() {
    Call("TzRqCa");
}

int32_t TzSDK::isPermissionCameraGranted() {
    return engine::ResultInt(Call("TzIPCG"));
}

void TzSDK::requestAlbum() {
    Call("TzRqAm");
}

int32_t TzSDK::isPermissionAlbumGranted() {
    return engine::ResultInt(Call("TzIPAG"));
}

void TzSDK::requestPermission(const std::string& strPermission) {
    Call("TzRqP", {strPermission});
}

int32_t TzSDK::isPermissionGranted(const std::string& strPermission) {
    return engine::ResultInt(Call("TzIPG", {strPermission}));
}

int32_t TzSDK::isNotificationEnabled() {
    return engine::ResultInt(Call("TzINcaE"));
}

void TzSDK::goToSet() {
    Call("TzGTSe");
}

int32_t TzSDK::getBannerHeightPx() {
    return engine::ResultInt(Call("gBHPx"));
}

void TzSDK::oneLink(const std::string& name) {
    Call("TzOLk", {name});
}

int32_t TzSDK::shouldShowAnrDialog() {
    return engine::ResultInt(Call("sdShArDg"));
}

int32_t TzSDK::isNetworkConnected() {
    return engine::ResultInt(Call("iNCn"));
}

// ---- remote values and cloud files
std::string TzSDK::getFireBaseCfgString(const std::string& strKey) {
    return engine::ResultText(Call("getFiCS", {strKey}));
}

int64_t TzSDK::getFireBaseCfgLong(const std::string& strKey) {
    return engine::ResultLong(Call("getFiCL", {strKey}));
}

std::string TzSDK::getFirebaseRankID() {
    return engine::ResultText(Call("gtFiRkI"));
}

std::string TzSDK::getFireBaseDBData(const std::string& strUrl) {
    return engine::ResultText(Call("gtFiDBD", {strUrl}));
}

void TzSDK::submitFireBaseScore(const std::string& strGame, int32_t nScore) {
    Call("smFiS", {strGame, nScore});
}

void TzSDK::getFireBaseScores(const std::string& strGame) {
    Call("gtFiS", {strGame});
}

void TzSDK::getFireBaseScoreByFBUserID(const std::string& strGame, const std::string& strID) {
    Call("gtFiSBFBUI", {strGame, strID});
}

void TzSDK::getFireBaseInfoboxVersion(const std::string& strGame) {
    Call("gtFiIbV", {strGame});
}

void TzSDK::getFireBaseInfoboxUpdate(const std::string& strGame, const std::string& strLanguage) {
    Call("gtFiIbU", {strGame, strLanguage});
}

void TzSDK::uploadFirebaseFile(const std::string& strGameName, const std::string& strFilePath,
                               const std::string& strMetaDataKeys) {
    Call("ulFiF", {strGameName, strFilePath, strMetaDataKeys});
}

void TzSDK::forceUploadFirebaseFile(const std::string& strGameName, const std::string& strFilePath,
                                    const std::string& strMetaDataKeys) {
    Call("fUlFiF", {strGameName, strFilePath, strMetaDataKeys});
}

void TzSDK::uploadFirebaseExceptionFile(const std::string& strGameName,
                                        const std::string& strFilePath) {
    Call("ulFiEF", {strGameName, strFilePath});
}

void TzSDK::downloadFirebaseFile(const std::string& strGameName, const std::string& strFileName,
                                 const std::string& strFileTmp) {
    Call("dlFiF", {strGameName, strFileName, strFileTmp});
}

void TzSDK::forceDownloadFirebaseFile(const std::string& strGameName,
                                      const std::string& strFileName,
                                      const std::string& strFileTmp) {
    Call("fDlFiF", {strGameName, strFileName, strFileTmp});
}

void TzSDK::DeleteFirebaseFile(const std::string& strGameName, const std::string& strFileName) {
    Call("deFiFe", {strGameName, strFileName});
}

void TzSDK::setFirebaseReplaceDataComplete() {
    Call("sFiRpDC");
}

void TzSDK::getFirebaseMetaData(const std::string& strGameName, const std::string& strFileName,
                                const std::string& strMetaDataKeys) {
    Call("gtFiMD", {strGameName, strFileName, strMetaDataKeys});
}

int32_t TzSDK::cancelDownloadFirebaseFile() {
    return engine::ResultInt(Call("clDlFiF"));
}

void TzSDK::isNeedDownloadFirebaseFile(const std::string& strGameName,
                                       const std::string& strFileName) {
    Call("iNDlFiF", {strGameName, strFileName});
}

// ---- language, time, version, paths
std::string TzSDK::getLocalLanguage() {
    return engine::ResultText(Call("gtLLua"));
}

std::string TzSDK::getAllLocalLanguage() {
    return engine::ResultText(Call("gtALLua"));
}

int64_t TzSDK::getNetUTCTimeSec() {
    return engine::ResultLong(Call("getNtUTS"));
}

void TzSDK::refreshOnceRealNetTime() {
    Call("rfNTm");
}

int64_t TzSDK::getRealNetUTCTimeSec() {
    return engine::ResultLong(Call("getRNtUTS"));
}

int32_t TzSDK::getVersion() {
    return engine::ResultInt(Call("TzgVe"));
}

std::string TzSDK::getVersionName() {
    return engine::ResultText(Call("TzgVeN"));
}

int32_t TzSDK::getInfoboxVersion() {
    return engine::ResultInt(Call("gIbVe"));
}

int32_t TzSDK::ifInstallSoftware(const std::string& packageName) {
    return engine::ResultInt(Call("iIlS", {packageName}));
}

void TzSDK::openUrl(const std::string& strUrl) {
    Call("TzOnU", {strUrl});
}

void TzSDK::requestImpressionUrl(const std::string& strUrl) {
    Call("rqImU", {strUrl});
}

std::string TzSDK::GetInternalPath() {
    return engine::ResultText(Call("GInPth"));
}

// ---- notifications, vibration, clipboard, album
void TzSDK::startNotification(int32_t notificationID, int32_t day, int32_t hour, int32_t minute,
                              const std::string& strTitle, const std::string& strContent) {
    Call("TzStNca", {notificationID, day, hour, minute, strTitle, strContent});
}

void TzSDK::startNotificationNew(int32_t notificationID, int32_t day, int32_t hour, int32_t minute,
                                 const std::vector<std::string>& strTitle,
                                 const std::vector<std::string>& strContent) {
    Call("TzStNcaN", {notificationID, day, hour, minute, strTitle, strContent});
}

void TzSDK::startNotificationWeek(int32_t notificationID, int32_t day, int32_t hour, int32_t minute,
                                  const std::vector<std::string>& strTitle,
                                  const std::vector<std::string>& strContent, int32_t weekday) {
    Call("TzStNcaWk", {notificationID, day, hour, minute, strTitle, strContent, weekday});
}

void TzSDK::cancelAllNotifications() {
    Call("ccANca");
}

void TzSDK::cancelNotificationById(int32_t id) {
    Call("ccNcaBI", {id});
}

void TzSDK::saveImageToPhotoAlbum(const std::string& path) {
    Call("sIgTPhAm", {path});
}

void TzSDK::vibrate(int64_t milSec, int32_t /*count*/) {
    Call("TzVba", {milSec});
}

void TzSDK::vibrateLight(int64_t /*milSec*/, int32_t /*count*/) {
    Call("TzHaT");
}

void TzSDK::copyToClipboard(const std::string& strText) {
    Call("cpTCbd", {strText});
}

void TzSDK::selectFromAlbum() {
    Call("sctFAm");
}

// ---- analytics
void TzSDK::firebaseEvent(const std::string& sName) {
    Call("fiE", {sName});
}

void TzSDK::firebaseEvent(const std::string& sName, const std::string& sJsonProperty) {
    Call("fiEV", {sName, sJsonProperty});
}

void TzSDK::firebaseEventBatch(const std::string& sName) {
    firebaseEventBatch(sName, std::string());
}

void TzSDK::firebaseEventBatch(const std::string& sName, const std::string& sJsonProperty) {
    Call("fiEBt", {sName, sJsonProperty});
}

void TzSDK::firebaseEventBatchOverride(const std::string& sName) {
    firebaseEventBatchOverride(sName, std::string());
}

void TzSDK::firebaseEventBatchOverride(const std::string& sName, const std::string& sJsonProperty) {
    Call("fiEBtOd", {sName, sJsonProperty});
}

void TzSDK::firebaseSetUserProperty(const std::string& strName, const std::string& strValue) {
    Call("fiSUP", {strName, strValue});
}

int32_t TzSDK::isIphoneX() {
    return engine::ResultInt(Call("iIneX"));
}

int32_t TzSDK::isIphone() {
    return engine::ResultInt(Call("isPad"));
}

void TzSDK::setAdLoadingViewText(const std::string& sText) {
    Call("sLdVT", {sText});
}

std::string TzSDK::getAdvertisingId() {
    return {};
}

std::string TzSDK::getTGADistinctID() {
    return engine::ResultText(Call("gtTGDID"));
}

void TzSDK::setTGADistinctID(const std::string& distinctid) {
    Call("stTGDID", {distinctid});
}

void TzSDK::loginTGA(const std::string& loginid) {
    Call("lgiTzTG", {loginid});
}

void TzSDK::logoutTGA() {
    Call("lgoTzTG");
}

void TzSDK::TGAEvent(const std::string& eventName, const std::string& eventProperties) {
    Call("TGE", {eventName, eventProperties});
}

void TzSDK::setTGAEventPublicProperties(const std::string& publicProperties) {
    Call("setTGEPP", {publicProperties});
}

void TzSDK::setTGAUserProperties(const std::string& userProperties) {
    Call("setTGUP", {userProperties});
}

void TzSDK::setTGAUserPropertiesOnce(const std::string& userProperties) {
    Call("setTGUPO", {userProperties});
}

void TzSDK::addTGAUserProperties(const std::string& userProperties) {
    Call("addTGUP", {userProperties});
}

void TzSDK::YAMEvent(const std::string& eventName, const std::string& eventProperties) {
    Call("YAME", {eventName, eventProperties});
}

void TzSDK::YAMSetUserProfile(const std::string& properties) {
    Call("YAMSUP", {properties});
}

void TzSDK::YAMAddUserProfile(const std::string& properties) {
    Call("YAMAUP", {properties});
}

void TzSDK::setIsNewUser(int32_t newUser) {
    Call("setIsNeUr", {newUser});
}

std::string TzSDK::getFirebaseTestVaule1(int32_t nIndex) {
    return engine::ResultText(Call("gFiTV1", {nIndex}));
}

std::string TzSDK::getFirebaseTestVaule2(int32_t nIndex) {
    return engine::ResultText(Call("gFiTV2", {nIndex}));
}

std::string TzSDK::getFirebaseTestGroupID() {
    return engine::ResultText(Call("gFiTGId"));
}

std::string TzSDK::getFirebaseTestTestID() {
    return engine::ResultText(Call("gFiTTId"));
}

void TzSDK::FacebookEvent(const std::string& eventName) {
    Call("fE", {eventName});
}

void TzSDK::addDayCompleteLevel() {
    Call("aDClLl");
}

void TzSDK::SucPassLevel() {
    Call("SPLl");
}

void TzSDK::addEventSentCountry(const std::string& country) {
    Call("addESC", {country});
}

void TzSDK::sendLevelEventToFB() {
    Call("sLlETFb");
}

void TzSDK::sendAdEventToFB() {
    Call("sAETFb");
}

// ---- consent, region, levels, leaderboard queries
void TzSDK::initNotification() {}

void TzSDK::initNotificationNew() {}

void TzSDK::setGDPRResult(int32_t nResult) {
    Call("sGRRlt", {nResult});
}

bool TzSDK::isGDPRRegion() {
    return engine::ResultInt(Call("isGDPRRegion")) == 1;
}

void TzSDK::showCFSecond() {
    Call("showCFSecond");
}

std::string TzSDK::getCountryCode() {
    return engine::ResultText(Call("gCnCd"));
}

void TzSDK::getGameCenterPlayerCenteredScores(const std::string& leaderboardID) {
    Call("gGCPCSc", {leaderboardID});
}

void TzSDK::getGameCenterTopScores(const std::string& leaderboardID) {
    Call("gGCTSc", {leaderboardID});
}

void TzSDK::getPlayerScore(const std::string& leaderboardID) {
    Call("gPySc", {leaderboardID});
}

int32_t TzSDK::getInterstitialIndex() {
    return engine::ResultInt(Call("gIIx"));
}

void TzSDK::openGameAppStore(const std::string& appstoreid) {
    Call("TzOpSoA", {appstoreid});
}

void TzSDK::gameLoadFinish() {
    Call("gLFi");
}

void TzSDK::addDayStartLevel() {
    Call("aDStLl");
}

void TzSDK::startLevel(int32_t nLevelID) {
    Call("nStLl", {nLevelID});
}

void TzSDK::finishLevel(int32_t nLevelID) {
    Call("nFhLl", {nLevelID});
}

void TzSDK::setSyncType(int32_t type) {
    Call("setSyncType", {type});
}

// ---- other accounts, files, device
bool TzSDK::isGoogleAlreadyLogin() {
    return engine::ResultInt(Call("iGgAlL")) == 1;
}

void TzSDK::loginGoogle(const std::string& /*clientid*/) {
    Call("TzLgGg");
}

void TzSDK::logoutGoogle() {
    Call("TzLtGg");
}

int32_t TzSDK::isSupportAppleID() {
    return 0;
}

int32_t TzSDK::isAppleIDAlreadyLogin() {
    return 0;
}

void TzSDK::loginAppleID() {}

void TzSDK::logoutAppleID() {}

std::string TzSDK::getAppleUserID() {
    return {};
}

int32_t TzSDK::renameFile(const std::string& oldName, const std::string& newName) {
    return engine::ResultInt(Call("reF", {oldName, newName}));
}

int64_t TzSDK::getAvailMemory() {
    return engine::ResultLong(Call("gtAMy"));
}

std::string TzSDK::getDeviceID() {
    return engine::ResultText(Call("gDID"));
}

// ---- own leaderboards, events and placements
void TzSDK::getOwnValues(const std::vector<std::string>& fields, int32_t /*count*/) {
    Call("gOVs", {fields});
}

void TzSDK::setOwnValues(const std::string& jsonData) {
    Call("sOVs", {jsonData});
}

void TzSDK::setTzLeaderBoardScores(int32_t score) {
    Call("sTzLBSs", {score});
}

void TzSDK::getTzGlobalLeaderBoard(const std::vector<std::string>& fields, int32_t /*count*/,
                                   int32_t limit) {
    Call("gTzGLBd", {fields, limit});
}

void TzSDK::getTzLocalLeaderBoard(const std::vector<std::string>& fields, int32_t /*count*/,
                                  int32_t limit) {
    Call("gTzLLBd", {fields, limit});
}

void TzSDK::getTzFriendsLeaderBoard(const std::vector<std::string>& fields, int32_t /*count*/,
                                    int32_t limit, const std::vector<std::string>& friendList,
                                    int32_t /*friendCount*/) {
    Call("gTzFLBd", {fields, limit, friendList});
}

void TzSDK::ClaimReward() {
    Call("CmRd");
}

void TzSDK::GetActiveTimeAndRank() {
    Call("GATAR");
}

void TzSDK::JoinActive(const std::string& jsonData) {
    Call("JAc", {jsonData});
}

void TzSDK::ActiveUploadScore(const std::string& gameType, int32_t score) {
    Call("AUdSc", {gameType, score});
}

void TzSDK::ActiveModifyProperty(const std::string& jsonData) {
    Call("AMdPy", {jsonData});
}

void TzSDK::reachPlacementBanner(const std::string& name) {
    Call("rhPmtBr", {name});
}

void TzSDK::reachPlacementInterstitial(const std::string& name) {
    Call("rhPmtIl", {name});
}

void TzSDK::reachPlacementRewardVideo(const std::string& name) {
    Call("rhPmtReo", {name});
}

void TzSDK::clearTzSDKAllData() {
    Call("crAlDt");
}

std::string TzSDK::gEtDeTeSFRV() {
    return engine::ResultText(Call("gEtDeTeSFRV"));
}

bool TzSDK::isTestAdsID() {
    return engine::ResultInt(Call("isTestTmp")) == 1;
}
