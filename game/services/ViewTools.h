#pragma once
// The platform view tools behind the privacy web view. AndroidViewTools holds a native
// object of the web-view helper class, made with the receiving object's path, and passes
// the calls on; IosViewTools does nothing (that platform's view is not built here).
#include <string>

#include "engine/bridge/NativeBridge.h"

class ViewTools {
  public:
    virtual ~ViewTools() = default;
    virtual void OpenPrivacyWeb(const std::string& path, const std::string& isGdpr,
                                const std::string& language, const std::string& privacyUrl) = 0;
    virtual void CloseHtml() = 0;
};

class AndroidViewTools : public ViewTools {
  public:
    // Makes the helper object and registers `receiverPath` with it; a failing native call
    // propagates (the caller logs it).
    explicit AndroidViewTools(const std::string& receiverPath);

    void OpenPrivacyWeb(const std::string& path, const std::string& isGdpr,
                        const std::string& language, const std::string& privacyUrl) override;
    void CloseHtml() override;
    // The native side made the object (false: no such class there).
    bool Valid() const { return mObject.Valid(); }

  private:
    engine::NativeObject mObject;
};

class IosViewTools : public ViewTools {
  public:
    void OpenPrivacyWeb(const std::string&, const std::string&, const std::string&,
                        const std::string&) override {}
    void CloseHtml() override {}
};
