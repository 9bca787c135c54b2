/*
 * Passes the privacy web view's calls to a native helper object by method name; the constructor
 * registers the receiver path first, before this object can open a page.
 */
#include "ViewTools.h"

#include "services/SdkCodes.h"

AndroidViewTools::AndroidViewTools(const std::string& receiverPath)
    : mObject(kPrivacyWebJavaClass) {
    mObject.Call(PrivacyWebMethod::registerReceiverPath, {receiverPath});
}

void AndroidViewTools::OpenPrivacyWeb(const std::string& path, const std::string& isGdpr,
                                      const std::string& language, const std::string& privacyUrl) {
    mObject.Call(PrivacyWebMethod::openPrivacyWeb, {path, isGdpr, language, privacyUrl});
}

void AndroidViewTools::CloseHtml() {
    mObject.Call(PrivacyWebMethod::closeHtml);
}
