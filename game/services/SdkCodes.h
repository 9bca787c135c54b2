/*
 * Holds the vocabulary of the SDK bridge as compile-time constants, with no code that runs. A
 * caller pairs a Java class name with a code from the struct for that class: SdkMethod goes with
 * kSdkJavaClass, GdprTcfMethod with kGdprTcfJavaClass and PrivacyWebMethod with
 * kPrivacyWebJavaClass. Events travel the other way under the numbers of SdkCallbackIndex,
 * registered through subscribeCallBackFunctions. The C++ compiler can't check these values against
 * the Java side, so a constant may be renamed along with its uses, but its value must stay equal
 * to what the other side expects.
 */
#pragma once
// The wire codes of the native services SDK, in one place for both sides of the bridge:
// TzSDK sends them and the desktop services answer them. A method code is the name of a
// static method of the SDK's Java class; each constant is named after the TzSDK operation
// that calls it (overloads share one). A callback index is the integer under which a
// receiver's method is registered with the SDK.
#include <cstdint>

// The SDK's Java class, whose static methods these are.
inline constexpr const char* kSdkJavaClass = "com.kwel.sdk.base.TzSDK";

// Has static constexpr members only, so no instance is needed, and since they are implicitly
// inline the header can be included in many source files. The values are C strings: compare them
// by content, through std::string_view or strcmp, because == on two such pointers compares
// addresses. Match the whole text including case, since some codes begin with another one, as
// iAznTM begins with iAzn.
struct SdkMethod {
    // ---- callback registration (once per callback index)
    static constexpr const char* subscribeCallBackFunctions = "sbUCBFns";
    // ---- advertising: set-up, banner, interstitials, rewarded videos, native ads
    static constexpr const char* initAmazonWithTestMode = "iAznTM";
    static constexpr const char* initAmazon = "iAzn";
    static constexpr const char* initBanner = "iB";
    static constexpr const char* initBannerNav = "iBNav";
    // Interstitials have three forms, and each form keeps its ending through set-up, test and
    // show: IWA for the plain one (iIWA, iCSIWA, shIWA), IG for Group and ISG for SyncGroup.
    // Rewarded videos follow the same scheme with RVWA, RVG and RVSG.
    static constexpr const char* initInterstitial = "iIWA";
    static constexpr const char* initInterstitialGroup = "iIG";
    static constexpr const char* initInterstitialSyncGroup = "iISG";
    static constexpr const char* initRewardVideo = "iRVWA";
    static constexpr const char* initRewardVideoGroup = "iRVG";
    static constexpr const char* initRewardVideoSyncGroup = "iRVSG";
    static constexpr const char* ifSucFetchBanner = "iSFB";
    static constexpr const char* showBanner = "shB";
    static constexpr const char* hideBanner = "hdB";
    static constexpr const char* removeBanner = "rvB";
    static constexpr const char* isCanShowInterstitial = "iCSIWA";
    static constexpr const char* isCanShowInterstitialGroup = "iCSIG";
    static constexpr const char* isCanShowInterstitialSyncGroup = "iCSISG";
    // An Interval code is the code without interval plus a final I: iCSIWA becomes iCSIWAI, and
    // shIG becomes shIGI. Dropping that letter still gives a listed code, so the slip would select
    // the other method instead of showing up as an unknown name.
    static constexpr const char* isCanShowInterstitialInterval = "iCSIWAI";
    static constexpr const char* isCanShowInterstitialGroupInterval = "iCSIGI";
    static constexpr const char* isCanShowInterstitialSyncGroupInterval = "iCSISGI";
    static constexpr const char* showInterstitial = "shIWA";
    static constexpr const char* showInterstitialGroup = "shIG";
    static constexpr const char* showInterstitialSyncGroup = "shISG";
    static constexpr const char* showInterstitialInterval = "shIWAI";
    static constexpr const char* showInterstitialGroupInterval = "shIGI";
    static constexpr const char* showInterstitialSyncGroupInterval = "shISGI";
    static constexpr const char* isRewardVideoHP = "isRVHP";
    static constexpr const char* isCanShowRewardVideo = "iCSRVWA";
    static constexpr const char* isCanShowRewardVideoGroup = "iCSRVG";
    static constexpr const char* isCanShowRewardVideoSyncGroup = "iCSRVSG";
    static constexpr const char* showRewardVideo = "shRVWA";
    static constexpr const char* showRewardVideoGroup = "shRVG";
    static constexpr const char* showRewardVideoSyncGroup = "shRVSG";
    static constexpr const char* initNativeAds = "iNA";
    // Departs from the other isCanShow codes: CS stands at the end here, not near the front as in
    // iCSIWA or iCSRVWA, so this code can't be composed by analogy.
    static constexpr const char* isCanShowNativeAds = "iNACS";
    static constexpr const char* showNativeAds = "sNA";
    static constexpr const char* hideNativeAds = "hNA";
    static constexpr const char* hideAndRefreshNativeAds = "hARNA";
    static constexpr const char* hideAndRefreshNativeAdsInterval = "hARNAI";

    // ---- leaderboards and achievements
    static constexpr const char* authenticateLocalPlayer = "gcahLP";
    static constexpr const char* submitScoreToCatagory = "sbScTC";
    static constexpr const char* showLeaderboard = "shLb";
    static constexpr const char* showGameCenter = "shGC";
    static constexpr const char* reportAchievement = "rtAm";
    static constexpr const char* showAchievements = "shAm";

    // ---- rating, mail, sharing, store pages
    static constexpr const char* rateAppSystem = "sRaAp";
    static constexpr const char* rateAppPopup = "sRaApN";
    static constexpr const char* dianZan = "TzDZn";
    static constexpr const char* getEmailBody = "gElBd";
    static constexpr const char* mailWithAttach = "mlWA";
    static constexpr const char* mailWithMultiAttach = "mlWMA";
    static constexpr const char* shareApp = "saA";
    static constexpr const char* shareAppAllUrl = "saAAU";
    // Similar Facebook names in this struct stand for different methods: faceBook is TzFB,
    // startFacebook is TzSFB, shareAppFacebook is saAF and shareFacebook is TzSaFb. Check the
    // value, not just the name, when choosing one.
    static constexpr const char* faceBook = "TzFB";
    static constexpr const char* startFacebook = "TzSFB";
    static constexpr const char* instagram = "TzIg";
    static constexpr const char* twitter = "TzTt";
    static constexpr const char* shareAppFacebook = "saAF";
    static constexpr const char* shareAppTwitter = "saAT";
    static constexpr const char* shareAppInstagram = "saAI";
    static constexpr const char* openStore = "TzOpSo";
    // Has the same value as openGameAppStore below, so the receiving side can't tell which
    // constant the caller used. A table keyed by code must list TzOpSoA once; two case branches
    // for it could never both be reached.
    static constexpr const char* openStoreApp = "TzOpSoA";

    // ---- social accounts
    static constexpr const char* isFacebookAlreadyLogin = "iFAlL";
    // Login and logout differ in one letter, TzLgFb against TzLtFb, and the Google pair TzLgGg and
    // TzLtGg repeats this. TzLgFb is also the start of TzLgFbWFd, so a prefix test would confuse
    // the two logins.
    static constexpr const char* loginFacebook = "TzLgFb";
    static constexpr const char* loginFacebookWithFriends = "TzLgFbWFd";
    static constexpr const char* logoutFacebook = "TzLtFb";
    static constexpr const char* shareFacebook = "TzSaFb";
    static constexpr const char* inviteFacebook = "TzIvFb";
    // This code has a capital FB where its neighbours gFbFdIg, gFbUId and gFbUNa have Fb. Java
    // method names are case-sensitive, so making the spelling uniform would break the lookup.
    static constexpr const char* getFacebookUserGameFriends = "gFBUGFd";
    static constexpr const char* requestPublishPermission = "rqPshPs";
    static constexpr const char* getFacebookFriendsImage = "gFbFdIg";
    static constexpr const char* getFacebookUserID = "gFbUId";
    static constexpr const char* getFacebookUserName = "gFbUNa";
    static constexpr const char* getGoogleUserID = "gGgUId";
    static constexpr const char* getGoogleUserName = "gGgUNa";

    // ---- attribution and local videos
    static constexpr const char* tenjinEvent = "tjE";
    static constexpr const char* tenjinEventWithValue = "tjEWV";
    static constexpr const char* initLocalVideo = "itLlV";
    static constexpr const char* ifSucFetchLocalVideo = "iScLV";
    static constexpr const char* showLocalVideo = "swLV";

    // ---- permissions and device state
    static constexpr const char* isHaveMicrophone = "TzIHMP";
    static constexpr const char* requestMicrophone = "TzRqMP";
    // Has no query of its own in this list, unlike microphone, camera and album, which each have a
    // request and a question about the current state. The general pair is TzRqP to request and
    // TzIPG to ask.
    static constexpr const char* requestExternalStorage = "TzRqES";
    static constexpr const char* requestCamera = "TzRqCa";
    static constexpr const char* isPermissionCameraGranted = "TzIPCG";
    static constexpr const char* requestAlbum = "TzRqAm";
    static constexpr const char* isPermissionAlbumGranted = "TzIPAG";
    static constexpr const char* requestPermission = "TzRqP";
    static constexpr const char* isPermissionGranted = "TzIPG";
    static constexpr const char* isNotificationEnabled = "TzINcaE";
    static constexpr const char* goToSet = "TzGTSe";
    static constexpr const char* getBannerHeightPx = "gBHPx";
    static constexpr const char* oneLink = "TzOLk";
    static constexpr const char* shouldShowAnrDialog = "sdShArDg";
    static constexpr const char* isNetworkConnected = "iNCn";

    // ---- remote values and cloud files
    static constexpr const char* getFireBaseCfgString = "getFiCS";
    static constexpr const char* getFireBaseCfgLong = "getFiCL";
    // The prefix is gtFi from here on, while the two configuration readers above start with getFi
    // and the test readers in the analytics group with gFi. Copy a code from its constant rather
    // than building it from a pattern.
    static constexpr const char* getFirebaseRankID = "gtFiRkI";
    static constexpr const char* getFireBaseDBData = "gtFiDBD";
    static constexpr const char* submitFireBaseScore = "smFiS";
    static constexpr const char* getFireBaseScores = "gtFiS";
    static constexpr const char* getFireBaseScoreByFBUserID = "gtFiSBFBUI";
    static constexpr const char* getFireBaseInfoboxVersion = "gtFiIbV";
    static constexpr const char* getFireBaseInfoboxUpdate = "gtFiIbU";
    static constexpr const char* uploadFirebaseFile = "ulFiF";
    // The force variant puts an f in front and capitalises the next letter: ulFiF becomes fUlFiF,
    // and dlFiF becomes fDlFiF. A case-sensitive search for ulFiF therefore doesn't find the
    // forced form.
    static constexpr const char* forceUploadFirebaseFile = "fUlFiF";
    static constexpr const char* uploadFirebaseExceptionFile = "ulFiEF";
    static constexpr const char* downloadFirebaseFile = "dlFiF";
    static constexpr const char* forceDownloadFirebaseFile = "fDlFiF";
    static constexpr const char* DeleteFirebaseFile = "deFiFe";
    static constexpr const char* setFirebaseReplaceDataComplete = "sFiRpDC";
    static constexpr const char* getFirebaseMetaData = "gtFiMD";
    // DlFiF also occurs inside the codes for the forced download and for the need-download
    // question, so handlers must compare whole codes and not look for a part of one.
    static constexpr const char* cancelDownloadFirebaseFile = "clDlFiF";
    static constexpr const char* isNeedDownloadFirebaseFile = "iNDlFiF";

    // ---- language, time, version, paths
    static constexpr const char* getLocalLanguage = "gtLLua";
    static constexpr const char* getAllLocalLanguage = "gtALLua";
    static constexpr const char* getNetUTCTimeSec = "getNtUTS";
    static constexpr const char* refreshOnceRealNetTime = "rfNTm";
    // Only the R separates this from getNtUTS above; both are listed codes, so losing the letter
    // selects the other clock reading without any error about a missing method.
    static constexpr const char* getRealNetUTCTimeSec = "getRNtUTS";
    static constexpr const char* getVersion = "TzgVe";
    static constexpr const char* getVersionName = "TzgVeN";
    static constexpr const char* getInfoboxVersion = "gIbVe";
    static constexpr const char* ifInstallSoftware = "iIlS";
    static constexpr const char* openUrl = "TzOnU";
    static constexpr const char* requestImpressionUrl = "rqImU";
    static constexpr const char* GetInternalPath = "GInPth";

    // ---- notifications, vibration, clipboard, album
    static constexpr const char* startNotification = "TzStNca";
    static constexpr const char* startNotificationNew = "TzStNcaN";
    // The three start codes share the stem TzStNca, and the ending chooses the variant: nothing, N
    // or Wk. Test for equality, because the bare stem is a prefix of the other two.
    static constexpr const char* startNotificationWeek = "TzStNcaWk";
    static constexpr const char* cancelAllNotifications = "ccANca";
    static constexpr const char* cancelNotificationById = "ccNcaBI";
    static constexpr const char* saveImageToPhotoAlbum = "sIgTPhAm";
    static constexpr const char* vibrate = "TzVba";
    // Shares no stem with TzVba, so a search of bridge traffic for one vibration code misses the
    // other.
    static constexpr const char* vibrateLight = "TzHaT";
    static constexpr const char* copyToClipboard = "cpTCbd";
    static constexpr const char* selectFromAlbum = "sctFAm";

    // ---- analytics
    static constexpr const char* firebaseEvent = "fiE";
    // Firebase event codes nest: fiE is a prefix of fiEV and fiEBt, and fiEBt of fiEBtOd.
    // Facebook's event code is fE, one letter short of fiE.
    static constexpr const char* firebaseEventWithProperties = "fiEV";
    static constexpr const char* firebaseEventBatch = "fiEBt";
    static constexpr const char* firebaseEventBatchOverride = "fiEBtOd";
    static constexpr const char* firebaseSetUserProperty = "fiSUP";
    static constexpr const char* isIphoneX = "iIneX";
    static constexpr const char* isIphone = "isPad";
    static constexpr const char* setAdLoadingViewText = "sLdVT";
    static constexpr const char* getTGADistinctID = "gtTGDID";
    static constexpr const char* setTGADistinctID = "stTGDID";
    static constexpr const char* loginTGA = "lgiTzTG";
    // Differs from login only in the third letter, lgo against lgi.
    static constexpr const char* logoutTGA = "lgoTzTG";
    static constexpr const char* TGAEvent = "TGE";
    static constexpr const char* setTGAEventPublicProperties = "setTGEPP";
    static constexpr const char* setTGAUserProperties = "setTGUP";
    // A final O is all that separates the once-only form from setTGUP, and the add form changes
    // just the leading word to addTGUP. Each slip among them still gives a listed code.
    static constexpr const char* setTGAUserPropertiesOnce = "setTGUPO";
    static constexpr const char* addTGAUserProperties = "addTGUP";
    static constexpr const char* YAMEvent = "YAME";
    static constexpr const char* YAMSetUserProfile = "YAMSUP";
    static constexpr const char* YAMAddUserProfile = "YAMAUP";
    static constexpr const char* setIsNewUser = "setIsNeUr";
    static constexpr const char* getFirebaseTestVaule1 = "gFiTV1";
    static constexpr const char* getFirebaseTestVaule2 = "gFiTV2";
    static constexpr const char* getFirebaseTestGroupID = "gFiTGId";
    // Test and group identifiers differ in one letter, gFiTTId here and gFiTGId above, so swapping
    // them gives a plausible but different identifier.
    static constexpr const char* getFirebaseTestTestID = "gFiTTId";
    static constexpr const char* FacebookEvent = "fE";
    // Its counterpart addDayStartLevel, with the code aDStLl, stands in the consent and levels
    // group below; change the two together.
    static constexpr const char* addDayCompleteLevel = "aDClLl";
    static constexpr const char* SucPassLevel = "SPLl";
    static constexpr const char* addEventSentCountry = "addESC";
    static constexpr const char* sendLevelEventToFB = "sLlETFb";
    static constexpr const char* sendAdEventToFB = "sAETFb";

    // ---- consent, region, levels, leaderboard queries
    static constexpr const char* setGDPRResult = "sGRRlt";
    // The value repeats the constant's own name, as it does for showCFSecond, setSyncType and
    // gEtDeTeSFRV. A text-wide rename would alter the string as well and so change the method that
    // is looked up.
    static constexpr const char* isGDPRRegion = "isGDPRRegion";
    static constexpr const char* showCFSecond = "showCFSecond";
    static constexpr const char* getCountryCode = "gCnCd";
    static constexpr const char* getGameCenterPlayerCenteredScores = "gGCPCSc";
    static constexpr const char* getGameCenterTopScores = "gGCTSc";
    static constexpr const char* getPlayerScore = "gPySc";
    static constexpr const char* getInterstitialIndex = "gIIx";
    // Repeats the code of openStoreApp, so a change to one value has to be made in both places.
    static constexpr const char* openGameAppStore = "TzOpSoA";
    static constexpr const char* gameLoadFinish = "gLFi";
    static constexpr const char* addDayStartLevel = "aDStLl";
    static constexpr const char* startLevel = "nStLl";
    static constexpr const char* finishLevel = "nFhLl";
    static constexpr const char* setSyncType = "setSyncType";

    // ---- other accounts, files, device
    static constexpr const char* isGoogleAlreadyLogin = "iGgAlL";
    static constexpr const char* loginGoogle = "TzLgGg";
    static constexpr const char* logoutGoogle = "TzLtGg";
    static constexpr const char* renameFile = "reF";
    static constexpr const char* getAvailMemory = "gtAMy";
    static constexpr const char* getDeviceID = "gDID";

    // ---- own leaderboards, events and placements
    static constexpr const char* getOwnValues = "gOVs";
    static constexpr const char* setOwnValues = "sOVs";
    static constexpr const char* setTzLeaderBoardScores = "sTzLBSs";
    // Global, local and friends boards differ only in the fourth letter of the code: G, L or F.
    // Their callback numbers keep the same order: 78, 79 and 80.
    static constexpr const char* getTzGlobalLeaderBoard = "gTzGLBd";
    static constexpr const char* getTzLocalLeaderBoard = "gTzLLBd";
    static constexpr const char* getTzFriendsLeaderBoard = "gTzFLBd";
    static constexpr const char* ClaimReward = "CmRd";
    static constexpr const char* GetActiveTimeAndRank = "GATAR";
    static constexpr const char* JoinActive = "JAc";
    static constexpr const char* ActiveUploadScore = "AUdSc";
    // The four constants above have matching callback numbers, 81 to 84 in the same order; this
    // one has none in SdkCallbackIndex.
    static constexpr const char* ActiveModifyProperty = "AMdPy";
    static constexpr const char* reachPlacementBanner = "rhPmtBr";
    static constexpr const char* reachPlacementInterstitial = "rhPmtIl";
    static constexpr const char* reachPlacementRewardVideo = "rhPmtReo";
    static constexpr const char* clearTzSDKAllData = "crAlDt";
    static constexpr const char* gEtDeTeSFRV = "gEtDeTeSFRV";
    static constexpr const char* isTestAdsID = "isTestTmp";
};

// The integers under which the receiver's methods are registered (subscribeCallBackFunctions).
struct SdkCallbackIndex {
    // Zero is kept for no callback, so an index that was value-initialised and never set doesn't
    // pass for a real registration.
    static constexpr int32_t CALLBACK_TYPE_NOT_DEFINED = 0;
    // The numbers have gaps: 1, 2, 8, 9, 12 to 22, 32 to 47, 74 and 85 have no constant here.
    // Don't renumber to close them, since both sides of the bridge must agree. An array indexed
    // directly by these numbers needs 87 slots, because the highest is 86.
    static constexpr int32_t CALLBACK_TYPE_AUDIO_START = 3;
    static constexpr int32_t CALLBACK_TYPE_AUDIO_FINISHED = 4;
    static constexpr int32_t CALLBACK_TYPE_NATIVE_TEST_FUNCTION = 5;
    static constexpr int32_t CALLBACK_TYPE_ADS_SHOW = 6;
    static constexpr int32_t CALLBACK_TYPE_ADS_HIDE = 7;
    static constexpr int32_t CALLBACK_TYPE_REWARDADS_FINISHED = 10;
    static constexpr int32_t CALLBACK_TYPE_REWARDADS_INTERRUPT = 11;
    // Most outcomes come as neighbours, success at n and failure at n + 1, as with 23 and 24 here.
    // Register both numbers, or one of the two outcomes has no receiver.
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_LOGINSUCCESS = 23;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_LOGINFAILED = 24;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_SHARESUCCESS = 25;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_SHAREFAILED = 26;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_INVITESUCCESS = 27;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_INVITEFAILED = 28;
    static constexpr int32_t CALLBACK_TYPE_LOCALVIDEOS_CLOSED = 29;
    // The pairs shift from odd to even starts here, because 29 belongs to the local videos: 30 is
    // success and 31 failure. Parity therefore can't tell the outcome.
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONSUCCESS = 30;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_REQPUBLISHPERMISSIONFAILED = 31;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGESUCCESS = 48;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_GETFRIENDSIMAGEFAILED = 49;
    // Lies apart from show and hide, which are 6 and 7, so a range check on those two doesn't
    // cover clicks.
    static constexpr int32_t CALLBACK_TYPE_ADS_CLICK = 50;
    static constexpr int32_t CALLBACK_TYPE_BACKPRESSED = 51;
    static constexpr int32_t CALLBACK_TYPE_NETWORKSTATECHANGED = 52;
    // The order is reversed for this pair: failure is 53 and success 54. Code that assumes success
    // comes first would read both outcomes the wrong way round.
    static constexpr int32_t CALLBACK_TYPE_FETCHFAILEDAD = 53;
    static constexpr int32_t CALLBACK_TYPE_FETCHSUCCESSAD = 54;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEGETSCORESSUCCESS = 55;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEGETSCORESFAILED = 56;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEDOWNLOADFILESUCCESS = 57;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEDOWNLOADFILEFAILED = 58;
    // Spelled MATADATA here but MetaData in the method constant, so a text search for one doesn't
    // find the other.
    static constexpr int32_t CALLBACK_TYPE_FIREBASEGETMATADATASUCCESS = 59;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEGETMATADATAFAILED = 60;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEISNEEDDOWNLOADFILE = 61;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEINFOBOXISNEEDUPDATE = 62;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATESUCCESS = 63;
    static constexpr int32_t CALLBACK_TYPE_FIREBASEINFOBOXGETUPDATEFAILED = 64;
    static constexpr int32_t CALLBACK_TYPE_SELECTALBUMSUCCESS = 65;
    static constexpr int32_t CALLBACK_TYPE_TENJINDEEPLINK = 66;
    // Banner events are spread out, with show at 67, failure at 70 and click at 73, so each must
    // be named separately.
    static constexpr int32_t CALLBACK_TYPE_BANNER_SHOW = 67;
    static constexpr int32_t CALLBACK_TYPE_SHOWGDPRDIALOG = 68;
    static constexpr int32_t CALLBACK_TYPE_GETGAMECENTERSCORES = 69;
    static constexpr int32_t CALLBACK_TYPE_BANNER_FAILED = 70;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSSUCCESS = 71;
    static constexpr int32_t CALLBACK_TYPE_FACEBOOK_GETGAMEFRIENDSFAILED = 72;
    static constexpr int32_t CALLBACK_TYPE_BANNER_CLICK = 73;
    static constexpr int32_t CALLBACK_TYPE_GOOGLE_LOGINSUCCESS = 75;
    static constexpr int32_t CALLBACK_TYPE_GOOGLE_LOGINFAILED = 76;
    // From here to 86 no number has a failure partner, so the number alone can't tell a receiver
    // that a request failed.
    static constexpr int32_t CALLBACK_TYPE_GET_USERINFO_VALUES = 77;
    static constexpr int32_t CALLBACK_TYPE_GET_GLOBALLEADERBOARDVALUES = 78;
    static constexpr int32_t CALLBACK_TYPE_GET_LOCALLEADERBOARDVALUES = 79;
    static constexpr int32_t CALLBACK_TYPE_GET_FRIENDSLEADERBOARDVALUES = 80;
    static constexpr int32_t CALLBACK_TYPE_ACTIVERANK_CLAIMREWARDCALLBACK = 81;
    static constexpr int32_t CALLBACK_TYPE_GET_ACTIVETIMEANDRANKCALLBACK = 82;
    static constexpr int32_t CALLBACK_TYPE_JOIN_ACTIVECALLBACK = 83;
    static constexpr int32_t CALLBACK_TYPE_ACTIVE_UPLOADSCORECALLBACK = 84;
    static constexpr int32_t CALLBACK_TYPE_ONNEWINTENT_CALLBACK = 86;
};

// The two small native helpers beside the SDK. The consent-string reader: a static method.
inline constexpr const char* kGdprTcfJavaClass = "com.varnholt.GDPRTcf.GDPRTcfTools";
// Kept apart from SdkMethod because its code belongs to another Java class; sent to kSdkJavaClass
// it would be looked up in the wrong place.
struct GdprTcfMethod {
    static constexpr const char* getTcfString = "getTcfString";
};
// The privacy web view: an object of this class, made without arguments, whose instance
// methods these are; the page's messages come back to the registered object path.
inline constexpr const char* kPrivacyWebJavaClass = "com.varnholt.privacywebtools.WebViewTools";
// These need an object, unlike the static methods above, so create one and use it for all three
// calls. Register the receiver path before opening the page, so that its messages have a
// destination from the start.
struct PrivacyWebMethod {
    static constexpr const char* registerReceiverPath = "registerReceiverPath";
    static constexpr const char* openPrivacyWeb = "openPrivacyWeb";
    static constexpr const char* closeHtml = "closeHtml";
};
