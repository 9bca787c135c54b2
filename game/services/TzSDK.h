/*
 * Declares a set of static calls through which game code asks a Java SDK for ads, logins, scores,
 * files, device state and analytics, and names the scene methods that receive later answers. The
 * class holds no mutable data, so state between calls lives on the SDK side. Control runs two
 * ways: queries return a value at once, while many void requests have a matching set...CallBack
 * function and answer through the method registered there. Register the receiver before starting
 * such a request, so that it is in place when the answer comes. Receivers and their methods are
 * passed as plain text, so the compiler cannot check that they exist.
 */
#pragma once
// The game's only door to the native services SDK: one static operation per method of
// the SDK's Java class, each boxing its arguments in order for the engine's native
// bridge. The short method codes, the argument lists and the result types are the wire
// format between the game and the SDK.
//
// Without a bridge backend every operation does nothing and returns 0 or the empty text.
// The registration operations (set...CallBack) tell the SDK which method of which scene
// object to call back, one "sbUCBFns" call per callback index; they, and emailTo, catch
// failures and log them. Every other failing call is logged and answers 0 or empty.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "services/SdkCodes.h"

// The callback indexes (CALLBACK_TYPE_...) are members through SdkCallbackIndex.
class TzSDK : public SdkCallbackIndex {
  public:
    // The SDK's Java class.
    static constexpr const char* kJavaClass = kSdkJavaClass;

    // The parts of a feedback mail address.
    static constexpr const char* FEEDBACK_CONTENT_START = "mailto:";
    // The pieces join as start, address, this connector, subject, body connector, body. With the
    // default subject and the body Hello that gives mailto:ADDRESS?subject=Feedback&body=Hello.
    // The question mark must come right after the address because it opens the field list of a
    // mailto link.
    static constexpr const char* FEEDBACK_CONTENT_CONNECTOR = "?subject=";
    // Second and later fields of a mailto link are joined by an ampersand, so this piece can only
    // follow the subject. A raw ampersand inside the subject or body would end that field early,
    // which is why such text has to be percent-encoded in a link.
    static constexpr const char* FEEDBACK_BODY_CONNECTOR = "&body=";
    static constexpr const char* FEEDBACK_SUBJECT = "Feedback";
    // The default feedback address (a build setting).
    static const char* const FEEDBACK_EMAIL;

    // A callback: the name of the receiver's method that the SDK calls.
    using Callback = std::string;

    // ---- callback registration, by index
    static void subscribeCallBackFunctions(int32_t callbackindex, const std::string& receiverName,
                                           const std::string& metholdname);
    // Both times are 64-bit because a count of milliseconds outgrows a signed 32-bit number after
    // about 24.8 days. They share one type, so swapping start and limit still compiles.
    static void TestAnrEvent(const std::string& funName, int64_t startTime, int64_t maxTimeMilSec);

    // ---- advertising: set-up, banner, interstitials, rewarded videos, native ads
    static void initAmazonWithTestMode(const std::string& appkey, const std::string& bannerslotid,
                                       const std::string& interslotid);
    // Takes the same three strings in the same order as the test-mode variant, so a caller can
    // switch between the two by name alone. All three are plain strings: a banner slot passed in
    // the interstitial position compiles without complaint.
    static void initAmazon(const std::string& appkey, const std::string& bannerslotid,
                           const std::string& interslotid);
    // The count travels beside the list and nothing in the types ties it to adunits.size(), so a
    // caller with three ad units has to pass 3 itself. The two flags are integers, not bool, and
    // follow another integer: count, bottom, auto-show must keep that order, since a swap
    // compiles.
    static void initBanner(const std::vector<std::string>& adunits, int32_t count, int32_t isBottom,
                           int32_t isAutoShow);
    static void initBannerNav(const std::vector<std::string>& adunits, int32_t count,
                              int32_t isBottom, int32_t isAutoShow);
    // Interstitials come in three families: plain, Group and SyncGroup. Each has its own set-up
    // here and its own isCanShow and show functions below, so keep the suffix the same from set-up
    // through query to display.
    static void initInterstitial(const std::vector<std::string>& adunits, int32_t count);
    static void initInterstitialGroup(const std::vector<std::string>& adunits, int32_t count);
    static void initInterstitialSyncGroup(const std::vector<std::string>& adunits, int32_t count);
    // Rewarded videos repeat the three families of the interstitials, but have no variants with a
    // minimum interval, and their show functions return nothing. The outcome of a viewing comes
    // through setRewardVedioCallBack.
    static void initRewardVideo(const std::vector<std::string>& adunits, int32_t count);
    static void initRewardVideoGroup(const std::vector<std::string>& adunits, int32_t count);
    static void initRewardVideoSyncGroup(const std::vector<std::string>& adunits, int32_t count);
    // Answers bool, whereas the isCanShow queries answer int32_t. As the result type is part of
    // the wire format, making them uniform here alone would change what is asked of the SDK.
    static bool ifSucFetchBanner();
    static void showBanner();
    static void hideBanner();
    static void removeBanner();
    // A 0 is also what a failed call or an absent bridge gives, so treat it as "do not show now"
    // and not as proof that no ad is loaded.
    static int32_t isCanShowInterstitial();
    static int32_t isCanShowInterstitialGroup();
    // Overload for a named placement. It sends one more argument than the version without
    // parameters, so the two are different calls on the SDK side and not one call with a default
    // value.
    static int32_t isCanShowInterstitialGroup(const std::string& placement);
    static int32_t isCanShowInterstitialSyncGroup();
    static int32_t isCanShowInterstitialInterval(int32_t nIntervalSec);
    static int32_t isCanShowInterstitialGroupInterval(int32_t nIntervalSec);
    // The interval in seconds comes first and the placement second, the same order as in
    // showInterstitialGroupInterval. Pass the same pair to the query and to the show call,
    // otherwise the check covers a different case from the one displayed.
    static int32_t isCanShowInterstitialGroupInterval(int32_t nIntervalSec,
                                                      const std::string& placement);
    static int32_t isCanShowInterstitialSyncGroupInterval(int32_t nIntervalSec);
    // Unlike the rewarded show functions, the interstitial ones return text. Empty text covers a
    // failed call and a missing backend too, so a caller that uses the result must handle it.
    static std::string showInterstitial();
    static std::string showInterstitialGroup();
    static std::string showInterstitialGroup(const std::string& placement);
    static std::string showInterstitialSyncGroup();
    static std::string showInterstitialInterval(int32_t nIntervalSec);
    static std::string showInterstitialGroupInterval(int32_t nIntervalSec);
    static std::string showInterstitialGroupInterval(int32_t nIntervalSec,
                                                     const std::string& placement);
    static std::string showInterstitialSyncGroupInterval(int32_t nIntervalSec);
    static int32_t isRewardVideoHP();
    static int32_t isCanShowRewardVideo();
    static int32_t isCanShowRewardVideoGroup();
    static int32_t isCanShowRewardVideoGroup(const std::string& placement);
    static int32_t isCanShowRewardVideoSyncGroup();
    static void showRewardVideo();
    static void showRewardVideoGroup();
    static void showRewardVideoGroup(const std::string& placement);
    static void showRewardVideoSyncGroup();
    // Width and height are in pixels, and fScale is the one float argument in this class. Widening
    // it to double would change the type of the boxed argument and so the call that the SDK
    // receives.
    static void initNativeAds(const std::string& strAdunit, int32_t nWidthPixel,
                              int32_t nHeightPixel, float fScale);
    static int32_t isCanShowNativeAds();
    static void showNativeAds();
    static void hideNativeAds();
    static void hideAndRefreshNativeAds();
    static void hideAndRefreshNativeAdsInterval(int32_t nIntervalSec);

    // ---- callback registrations, one "sbUCBFns" call per index
    static void setLocalVideoCallBackName(const std::string& receiverName,
                                          const Callback& closefunc);
    // Callback is an alias of std::string, so the receiver name and the method name have the same
    // type in every registration. Receiver first, method second is a rule that the compiler cannot
    // enforce.
    static void setBannerShowCallBack(const std::string& receiverName, const Callback& showfunc);
    static void setBannerFailedCallBack(const std::string& receiverName, const Callback& func);
    static void setBannerClickCallBack(const std::string& receiverName, const Callback& func);
    // Binds three events of one receiver in a single call, in the order show, close, click. As
    // each index is a registration of its own, this makes three native calls.
    static void setAdShowCloseClickCallBack(const std::string& receiverName,
                                            const Callback& showadfunc, const Callback& closeadfunc,
                                            const Callback& clickfunc);
    static void setAdFetchCallBack(const std::string& receiverName,
                                   const Callback& fetchSuccessFunc,
                                   const Callback& fetchFailedFunc);
    // The finished and unfinished outcomes go to separate methods. Swapping the two names
    // compiles, yet would run the finish handler for a video that was not finished.
    static void setRewardVedioCallBack(const std::string& receiverName,
                                       const Callback& finishivfunc,
                                       const Callback& notfinishivfunc);
    static void setFacebookLoginCallBack(const std::string& receiverName,
                                         const Callback& loginsuccessfunc,
                                         const Callback& loginfailedfunc);
    static void setFacebookReqPublishPermissionCallBack(const std::string& receiverName,
                                                        const Callback& reqsuccessfunc,
                                                        const Callback& reqfailedfunc);
    static void setFacebookGetFriendsImageCallBack(const std::string& receiverName,
                                                   const Callback& successfunc,
                                                   const Callback& failedfunc);
    static void setFacebookShareCallBack(const std::string& receiverName,
                                         const Callback& sharesuccessfunc,
                                         const Callback& sharefailedfunc);
    static void setFacebookInviteCallBack(const std::string& receiverName,
                                          const Callback& invitesuccessfunc,
                                          const Callback& invitefailedfunc);
    static void setFacebookGetGameFriendsCallBack(const std::string& receiverName,
                                                  const Callback& successfunc,
                                                  const Callback& failedfunc);
    static void setFireBaseGetScoresCallBack(const std::string& receiverName,
                                             const Callback& successfunc,
                                             const Callback& failedfunc);
    static void setFireBaseDownloadFileCallBack(const std::string& receiverName,
                                                const Callback& successfunc,
                                                const Callback& failedfunc);
    static void setFireBaseGetMetaDataCallBack(const std::string& receiverName,
                                               const Callback& successfunc,
                                               const Callback& failedfunc);
    // Takes one method instead of a success and failure pair. It is the return path for
    // isNeedDownloadFirebaseFile, which itself returns nothing.
    static void setFireBaseIsNeedDownloadFileCallBack(const std::string& receiverName,
                                                      const Callback& func);
    static void setFireBaseInfoboxGetUpdateCallBack(const std::string& receiverName,
                                                    const Callback& successfunc,
                                                    const Callback& failedfunc);
    static void setFireBaseInfoboxIsNeedUpdateCallBack(const std::string& receiverName,
                                                       const Callback& func);
    static void setSelectAlbumCallBack(const std::string& receiverName,
                                       const Callback& successfunc);
    static void setTenjinDeepLinkCallBack(const std::string& receiverName,
                                          const Callback& successfunc);
    static void setShowGDPRDialogCallBack_ios(const std::string& receiverName,
                                              const Callback& showfunc);
    // The parameter types equal those of the _ios function above, because Callback is std::string.
    // The two differ by name alone, so a caller has to choose the right one for its platform.
    static void setShowGDPRDialogCallBack_android(const std::string& receiverName,
                                                  const std::string& func_name);
    static void setGetGameCenterScoresCallBack_ios(const std::string& receiverName,
                                                   const Callback& func);
    static void setGetGameCenterScoresCallBack_android(const std::string& receiverName,
                                                       const std::string& func_name);
    static void setGoogleLoginCallBack(const std::string& receiverName,
                                       const Callback& loginsuccessfunc,
                                       const Callback& loginfailedfunc);
    static void setAppleIDLoginCallBack(const std::string& receiverName,
                                        const Callback& loginsuccessfunc,
                                        const Callback& loginfailedfunc);
    static void setGetUserInfoCallBack(const std::string& receiverName,
                                       const Callback& successfunc);
    static void setGetGlobalLeaderBoardCallBack(const std::string& receiverName,
                                                const Callback& successfunc);
    static void setGetLocalLeaderBoardCallBack(const std::string& receiverName,
                                               const Callback& successfunc);
    static void setGetFriendsLeaderBoardCallBack(const std::string& receiverName,
                                                 const Callback& successfunc);
    static void setActiveRankClaimRewardCallBack(const std::string& receiverName,
                                                 const Callback& successfunc);
    static void setGetActiveTimeRankCallBack(const std::string& receiverName,
                                             const Callback& successfunc);
    static void setJoinActiveCallBack(const std::string& receiverName, const Callback& successfunc);
    static void setActiveUploadScoreCallBack(const std::string& receiverName,
                                             const Callback& successfunc);
    static void setOnNewIntentCallBack(const std::string& receiverName,
                                       const Callback& successfunc);

    // ---- leaderboards and achievements
    static void authenticateLocalPlayer();
    static void submitScoreToCatagory(int32_t score, const std::string& chcat);
    static void showLeaderboard(const std::string& chcat);
    static void showGameCenter();
    // Progress and the banner flag are neighbouring integers, so a swap goes unnoticed: 100 with 1
    // means complete with the banner shown, while 1 with 100 reads as one percent.
    static void reportAchievement(const std::string& identifier, int32_t percentComplete,
                                  int32_t showCompletionBanner);
    static void showAchievements();

    // ---- rating, mail, sharing, store pages
    static void rateAppSystem(const std::string& sname, const std::string& sid);
    static void rateAppPopup(const std::string& sname, const std::string& sid);
    static int32_t isCanRatePopup();
    static void dianZan();
    static std::string getEmailBody();
    // The body comes first here, then address and subject. The attachment functions below use
    // address, subject, body, so arguments cannot be copied from one call to the other without
    // reordering them.
    static void emailTo(const std::string& body, const std::string& address,
                        const std::string& subject);
    static void mailWithAttach(const std::string& address, const std::string& subject,
                               const std::string& body, const std::string& attachPath);
    // The attachment list goes without a separate count, in contrast to the ad unit lists, so the
    // caller has no second number to keep in step with it.
    static void mailWithMultiAttach(const std::string& address, const std::string& subject,
                                    const std::string& body,
                                    const std::vector<std::string>& attachPath);
    static void shareApp(const std::string& stext, const std::string& img, const std::string& sname,
                         const std::string& sid);
    static void shareAppAllUrl(const std::string& stext, const std::string& img,
                               const std::string& sname, const std::string& sid);
    static void faceBook(const std::string& sName, const std::string& sID);
    static void startFacebook(const std::string& sFullUrl);
    static void instagram(const std::string& sName);
    static void twitter(const std::string& sName);
    static void shareAppFacebook(const std::string& stext, const std::string& img,
                                 const std::string& sname, const std::string& sid);
    static void shareAppTwitter(const std::string& stext, const std::string& img,
                                const std::string& sname, const std::string& sid);
    static void shareAppInstagram(const std::string& stext, const std::string& img,
                                  const std::string& sname, const std::string& sid);
    static void openStore();
    static void openStoreApp(const std::string& sPackageName);

    // ---- social accounts
    static bool isFacebookAlreadyLogin();
    // Returns before any outcome is known to the caller. Success and failure arrive at the methods
    // given to setFacebookLoginCallBack, and isFacebookAlreadyLogin gives the current state on
    // demand.
    static void loginFacebook();
    static void loginFacebookWithFriends();
    static void logoutFacebook();
    static void shareFacebook(const std::string& shareUrl, const std::string& shareTitle,
                              const std::string& shareDescription);
    static void inviteFacebook(const std::string& appLinkUrl, const std::string& previewImgUrl);
    static void getFacebookUserGameFriends();
    static void requestPublishPermission();
    static void getFacebookFriendsImage(const std::string& strUserId);
    // Empty text may come from a failed call, so it must not be used as a key for stored player
    // data.
    static std::string getFacebookUserID();
    static std::string getFacebookUserName();
    static std::string getGoogleUserID();
    static std::string getGoogleUserName();

    // ---- attribution and local videos
    static void tenjinEvent(const std::string& strEvent);
    static void tenjinEventWithValue(const std::string& strEvent, int32_t nVal);
    static void initLocalVideo(const std::string& strPath, int32_t nWidth, int32_t nHeight);
    // Stands between initLocalVideo and showLocalVideo: ask here whether the video was fetched
    // before showing it. As with the other integer answers, 0 also covers a failed call.
    static int32_t ifSucFetchLocalVideo();
    static void showLocalVideo();

    // ---- permissions and device state
    static int32_t isHaveMicrophone();
    // Returns nothing, so the player's decision is not known when this call ends. Ask
    // isHaveMicrophone afterwards instead of assuming that the permission was given.
    static void requestMicrophone();
    static void requestExternalStorage();
    static void requestCamera();
    static int32_t isPermissionCameraGranted();
    static void requestAlbum();
    static int32_t isPermissionAlbumGranted();
    static void requestPermission(const std::string& strPermission);
    static int32_t isPermissionGranted(const std::string& strPermission);
    static int32_t isNotificationEnabled();
    static void goToSet();
    // The height is in physical pixels, so a layout that works in scaled units has to convert it.
    // A failed call gives 0, which a layout would read as no banner.
    static int32_t getBannerHeightPx();
    static void oneLink(const std::string& name);
    static int32_t shouldShowAnrDialog();
    static int32_t isNetworkConnected();

    // ---- remote values and cloud files
    static std::string getFireBaseCfgString(const std::string& strKey);
    // A stored value of 0 and a failed call look the same to the caller. Where 0 has a meaning of
    // its own, the result needs a second check.
    static int64_t getFireBaseCfgLong(const std::string& strKey);
    static std::string getFirebaseRankID();
    static std::string getFireBaseDBData(const std::string& strUrl);
    static void submitFireBaseScore(const std::string& strGame, int32_t nScore);
    static void getFireBaseScores(const std::string& strGame);
    static void getFireBaseScoreByFBUserID(const std::string& strGame, const std::string& strID);
    static void getFireBaseInfoboxVersion(const std::string& strGame);
    static void getFireBaseInfoboxUpdate(const std::string& strGame,
                                         const std::string& strLanguage);
    static void uploadFirebaseFile(const std::string& strGameName, const std::string& strFilePath,
                                   const std::string& strMetaDataKeys);
    // Has the same parameters as uploadFirebaseFile but is a separate operation, so whether an
    // upload is forced is decided by the function chosen and not by a flag.
    static void forceUploadFirebaseFile(const std::string& strGameName,
                                        const std::string& strFilePath,
                                        const std::string& strMetaDataKeys);
    static void uploadFirebaseExceptionFile(const std::string& strGameName,
                                            const std::string& strFilePath);
    // Takes a temporary file name besides the name of the stored file, and both are strings in
    // neighbouring positions. The result comes through setFireBaseDownloadFileCallBack.
    static void downloadFirebaseFile(const std::string& strGameName, const std::string& strFileName,
                                     const std::string& strFileTmp);
    static void forceDownloadFirebaseFile(const std::string& strGameName,
                                          const std::string& strFileName,
                                          const std::string& strFileTmp);
    static void DeleteFirebaseFile(const std::string& strGameName, const std::string& strFileName);
    static void setFirebaseReplaceDataComplete();
    static void getFirebaseMetaData(const std::string& strGameName, const std::string& strFileName,
                                    const std::string& strMetaDataKeys);
    static int32_t cancelDownloadFirebaseFile();
    // Despite its question-like name it returns void. The answer comes later to the method
    // registered with setFireBaseIsNeedDownloadFileCallBack, so this cannot be used directly in a
    // condition.
    static void isNeedDownloadFirebaseFile(const std::string& strGameName,
                                           const std::string& strFileName);

    // ---- language, time, version, paths
    static std::string getLocalLanguage();
    static std::string getAllLocalLanguage();
    // Seconds are kept in 64 bits because a signed 32-bit count from 1970 ends at 2147483647, in
    // January 2038.
    static int64_t getNetUTCTimeSec();
    static void refreshOnceRealNetTime();
    // A result of 0 means that no time was obtained. Compared as if it were a real time it would
    // be 1970, making every later deadline look far away, so test for 0 first.
    static int64_t getRealNetUTCTimeSec();
    static int32_t getVersion();
    static std::string getVersionName();
    static int32_t getInfoboxVersion();
    static int32_t ifInstallSoftware(const std::string& packageName);
    static void openUrl(const std::string& strUrl);
    static void requestImpressionUrl(const std::string& strUrl);
    static std::string GetInternalPath();

    // ---- notifications, vibration, clipboard, album
    static void startNotification(int32_t notificationID, int32_t day, int32_t hour, int32_t minute,
                                  const std::string& strTitle, const std::string& strContent);
    // Titles and contents are two separate lists, and their types do not force equal lengths. A
    // caller that means them as pairs must fill both in the same order. The id is the handle to
    // keep for cancelNotificationById.
    static void startNotificationNew(int32_t notificationID, int32_t day, int32_t hour,
                                     int32_t minute, const std::vector<std::string>& strTitle,
                                     const std::vector<std::string>& strContent);
    // The weekday is the last argument, after the text lists, and not beside the hour and minute.
    // Moving it would change the argument order that the SDK expects.
    static void startNotificationWeek(int32_t notificationID, int32_t day, int32_t hour,
                                      int32_t minute, const std::vector<std::string>& strTitle,
                                      const std::vector<std::string>& strContent, int32_t weekday);
    static void cancelAllNotifications();
    static void cancelNotificationById(int32_t id);
    static void saveImageToPhotoAlbum(const std::string& path);
    static void vibrate(int64_t milSec, int32_t count);
    static void vibrateLight(int64_t milSec, int32_t count);
    static void copyToClipboard(const std::string& strText);
    static void selectFromAlbum();

    // ---- analytics
    static void firebaseEvent(const std::string& sName);
    // The properties are passed as one JSON text, so the caller builds and escapes it. The
    // overload without properties is a call with one argument, not this one with empty text.
    static void firebaseEvent(const std::string& sName, const std::string& sJsonProperty);
    static void firebaseEventBatch(const std::string& sName);
    static void firebaseEventBatch(const std::string& sName, const std::string& sJsonProperty);
    static void firebaseEventBatchOverride(const std::string& sName);
    static void firebaseEventBatchOverride(const std::string& sName,
                                           const std::string& sJsonProperty);
    static void firebaseSetUserProperty(const std::string& strName, const std::string& strValue);
    static int32_t isIphoneX();
    static int32_t isIphone();
    static void setAdLoadingViewText(const std::string& sText);
    static std::string getAdvertisingId();
    static std::string getTGADistinctID();
    static void setTGADistinctID(const std::string& distinctid);
    static void loginTGA(const std::string& loginid);
    static void logoutTGA();
    static void TGAEvent(const std::string& eventName, const std::string& eventProperties);
    static void setTGAEventPublicProperties(const std::string& publicProperties);
    static void setTGAUserProperties(const std::string& userProperties);
    static void setTGAUserPropertiesOnce(const std::string& userProperties);
    static void addTGAUserProperties(const std::string& userProperties);
    static void YAMEvent(const std::string& eventName, const std::string& eventProperties);
    static void YAMSetUserProfile(const std::string& properties);
    static void YAMAddUserProfile(const std::string& properties);
    static void setIsNewUser(int32_t newUser);
    static std::string getFirebaseTestVaule1(int32_t nIndex);
    static std::string getFirebaseTestVaule2(int32_t nIndex);
    static std::string getFirebaseTestGroupID();
    static std::string getFirebaseTestTestID();
    static void FacebookEvent(const std::string& eventName);
    static void addDayCompleteLevel();
    static void SucPassLevel();
    static void addEventSentCountry(const std::string& country);
    static void sendLevelEventToFB();
    static void sendAdEventToFB();

    // ---- consent, region, levels, leaderboard queries
    static void initNotification();
    static void initNotificationNew();
    static void setGDPRResult(int32_t nResult);
    static bool isGDPRRegion();
    static void showCFSecond();
    static std::string getCountryCode();
    // Scores do not come back from this call. They go to the method set by the game centre score
    // registration for the platform, which must be made first.
    static void getGameCenterPlayerCenteredScores(const std::string& leaderboardID);
    static void getGameCenterTopScores(const std::string& leaderboardID);
    static void getPlayerScore(const std::string& leaderboardID);
    static int32_t getInterstitialIndex();
    static void openGameAppStore(const std::string& appstoreid);
    static void gameLoadFinish();
    static void addDayStartLevel();
    static void startLevel(int32_t nLevelID);
    static void finishLevel(int32_t nLevelID);
    static void setSyncType(int32_t type);

    // ---- other accounts, files, device
    static bool isGoogleAlreadyLogin();
    // The only login here that needs an argument, the client id. Its outcome goes to the methods
    // given to setGoogleLoginCallBack.
    static void loginGoogle(const std::string& clientid);
    static void logoutGoogle();
    // Ask this before offering loginAppleID. Both this and the login state query answer integers,
    // whereas the Google and Facebook state queries answer bool.
    static int32_t isSupportAppleID();
    static int32_t isAppleIDAlreadyLogin();
    static void loginAppleID();
    static void logoutAppleID();
    static std::string getAppleUserID();
    static int32_t renameFile(const std::string& oldName, const std::string& newName);
    // A 64-bit result leaves room for byte counts above 2147483647, about 2 GiB. Narrowing it to
    // int32_t could turn a large amount into a negative one.
    static int64_t getAvailMemory();
    static std::string getDeviceID();

    // ---- own leaderboards, events and placements
    static void getOwnValues(const std::vector<std::string>& fields, int32_t count);
    static void setOwnValues(const std::string& jsonData);
    static void setTzLeaderBoardScores(int32_t score);
    // Two integers follow the field list: its length, then the limit on the result. Two fields
    // with a limit of 50 are passed as 2, 50; reversed, the call would claim 50 fields.
    static void getTzGlobalLeaderBoard(const std::vector<std::string>& fields, int32_t count,
                                       int32_t limit);
    static void getTzLocalLeaderBoard(const std::vector<std::string>& fields, int32_t count,
                                      int32_t limit);
    // Each list has its own count: count belongs to fields and friendCount to friendList, with
    // limit standing between them. Three fields, a limit of 20 and five friends give fields, 3,
    // 20, friendList, 5.
    static void getTzFriendsLeaderBoard(const std::vector<std::string>& fields, int32_t count,
                                        int32_t limit, const std::vector<std::string>& friendList,
                                        int32_t friendCount);
    // This and the next requests return nothing; claim, time and rank, join and score upload each
    // have their own registration among the set...CallBack functions.
    static void ClaimReward();
    static void GetActiveTimeAndRank();
    static void JoinActive(const std::string& jsonData);
    static void ActiveUploadScore(const std::string& gameType, int32_t score);
    static void ActiveModifyProperty(const std::string& jsonData);
    static void reachPlacementBanner(const std::string& name);
    static void reachPlacementInterstitial(const std::string& name);
    static void reachPlacementRewardVideo(const std::string& name);
    static void clearTzSDKAllData();
    static std::string gEtDeTeSFRV();
    static bool isTestAdsID();

  private:
    // Takes the receiver once and a list of index and method pairs, so show, close and click need
    // three pairs but one receiver name. The list refers to a temporary array that lives until the
    // calling expression ends, so it must be consumed during the call and not stored.
    static void Register(const char* operation, const std::string& receiverName,
                         std::initializer_list<std::pair<int32_t, Callback>> callbacks);
};

// The SDK's wrapper on the other phone platform. Only the Android path talks to the SDK,
// so registering a callback here does nothing.
class TzSDKWrapperToIOS {
  public:
    // Keeps the same parameters as the function of this name in TzSDK, so a call can be pointed at
    // either class. The parameter names are commented out because the empty body uses none of
    // them, which avoids unused-parameter warnings.
    static void subscribeCallBackFunctions(int32_t /*callbackindex*/,
                                           const std::string& /*receiverName*/,
                                           const std::string& /*metholdname*/) {}
};
