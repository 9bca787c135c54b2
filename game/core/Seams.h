#pragma once
// The seams between the subsystems: for each interface of this folder, the one
// implementation the shell has registered. The shell registers each manager when it
// creates it and clears them all when it shuts down. A seam with nothing registered
// answers with a do-nothing object, so a subsystem runs (and is tested) without the rest
// of the game:
//
//   seams::Layers().ShowLayer(UIType::GameUI);      // nothing happens without a manager
//   seams::Register<ILayers>(uiManager);            // the shell, as it creates it
//   if (ILayers* ui = seams::Current<ILayers>())    // a caller with a fallback of its own
//
// Main thread only; registered objects must outlive their registration.
#include <type_traits>

#include "core/IAds.h"
#include "core/IAnalytics.h"
#include "core/IAssets.h"
#include "core/IBoard.h"
#include "core/IFlow.h"
#include "core/ILayers.h"
#include "core/IProps.h"
#include "core/IShell.h"

namespace seams {

template <class I>
class Slot {
  public:
    static I& Get() { return sCurrent != nullptr ? *sCurrent : Fallback(); }
    static I* Current() { return sCurrent; }
    static void Set(I* impl) { sCurrent = impl; }

  private:
    static I& Fallback();  // the do-nothing answer, one per seam (Seams.cpp)
    static inline I* sCurrent = nullptr;
};

template <>
IAds& Slot<IAds>::Fallback();
template <>
IAnalytics& Slot<IAnalytics>::Fallback();
template <>
IAssets& Slot<IAssets>::Fallback();
template <>
IBoard& Slot<IBoard>::Fallback();
template <>
IFlow& Slot<IFlow>::Fallback();
template <>
ILayers& Slot<ILayers>::Fallback();
template <>
IProps& Slot<IProps>::Fallback();
template <>
IShell& Slot<IShell>::Fallback();

// nullptr unregisters. The seam is always named: Register<ILayers>(uiManager).
template <class I>
void Register(std::type_identity_t<I>* impl) {
    Slot<I>::Set(impl);
}

// The registered implementation, or none.
template <class I>
I* Current() {
    return Slot<I>::Current();
}

// Unregisters every seam.
void ClearAll();

inline IAds& Ads() {
    return Slot<IAds>::Get();
}
inline IAnalytics& Analytics() {
    return Slot<IAnalytics>::Get();
}
inline IAssets& Assets() {
    return Slot<IAssets>::Get();
}
inline IBoard& Board() {
    return Slot<IBoard>::Get();
}
inline IFlow& Flow() {
    return Slot<IFlow>::Get();
}
inline ILayers& Layers() {
    return Slot<ILayers>::Get();
}
inline IProps& Props() {
    return Slot<IProps>::Get();
}
inline IShell& Shell() {
    return Slot<IShell>::Get();
}

}  // namespace seams
