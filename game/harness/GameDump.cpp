/*
 * Builds one JSON object from the game's singletons and returns it as text. DumpGameJson gathers
 * the sections in turn, then hands over to DumpUi, which walks the shown layers and lists new
 * sounds through DumpNode and the audio device. The objects the game makes while it loads are
 * tested for null first, so a dump can be taken at an early stage; a section whose source is
 * missing is then left out, null or empty. The caller's sound counter links one dump to the next:
 * it goes in as the number already listed and comes back moved on.
 */
#include "GameDump.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/AudioManager.h"
#include "assets/LocalLanguage.h"
#include "board/IItemView.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "board/ItemStateType.h"
#include "board/PropManager.h"
#include "board_model/ItemModel.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "core/UIType.h"
#include "daily/DailyDate.h"
#include "daily/DailyDateItem.h"
#include "engine/app/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/store/KeyValueStore.h"
#include "flow/GameStateManager.h"
#include "flow/GameTutorial.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "shell/GameFacade.h"
#include "shell/SceneStateController.h"
#include "ui/PropMaskUI.h"
#include "ui/PropUI.h"
#include "ui/UiManager.h"

namespace {

// The float is widened before the scaling, so 33.333 gives 33.33 with no float tail in the text.
// Halves round away from zero, as std::round does.
double Hundredths(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

// The node's rectangle on the screen as [x, y, width, height] in pixels (the bounds of
// its four corners), or null.
nlohmann::json ScreenRect(const engine::Node* n) {
    // Lookups by name pass their result straight in, so a node that was not found shows as null
    // under its key and does not end the dump.
    if (n == nullptr) {
        return nullptr;
    }
    const engine::Vec2 size = n->Size();
    const engine::Vec2 pivot = n->Pivot();
    const engine::Affine m = n->WorldMatrix();
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    bool first = true;
    for (float u : {0.0f, 1.0f}) {
        for (float v : {0.0f, 1.0f}) {
            // u and v pick a corner, and the pivot is the local origin: a node of 100 by 40 with
            // its pivot in the middle has corners at x -50 and 50 and y -20 and 20.
            engine::Vec2 w = m.Apply({(u - pivot.x) * size.x, (v - pivot.y) * size.y});
            engine::Vec2 s = engine::Input::WorldToScreen({w.x, w.y, 0.0f});
            // The first corner sets all four bounds; starting from the zeros above would stretch
            // the box to the screen's origin. Both minimum and maximum are needed because a turned
            // or mirrored node, or the step to screen pixels, can put any corner at any side.
            x0 = first ? s.x : std::min(x0, s.x);
            y0 = first ? s.y : std::min(y0, s.y);
            x1 = first ? s.x : std::max(x1, s.x);
            y1 = first ? s.y : std::max(y1, s.y);
            first = false;
        }
    }
    return {Hundredths(x0), Hundredths(y0), Hundredths(x1 - x0), Hundredths(y1 - y0)};
}

// The registered layer of a type, whether shown or not.
IUiBase* LayerOf(UIType type) {
    // Gives null while the facade or its UI manager does not exist yet, which DumpUi treats like a
    // layer that is not shown.
    GameFacade* f = GameFacade::GetInstance();
    if (f == nullptr || f->uiManager() == nullptr) {
        return nullptr;
    }
    return f->uiManager()->GetLayer(type);
}

// Rounded in double, so that the text shows the short decimal and not a float's tail.
double Rounded(float v, double scale) {
    // The scale sets the number of decimals: 100 keeps two and 1000 keeps three, so 0.12345 at
    // 1000 becomes 0.123.
    return std::round(static_cast<double>(v) * scale) / scale;
}

nlohmann::json Pair(float x, float y) {
    // Two decimals: enough to read a layout, short enough to diff.
    return nlohmann::json::array({Rounded(x, 100.0), Rounded(y, 100.0)});
}

// One active node and, after it, its active children: the path a script taps, and what
// a player sees of it.
void DumpNode(const engine::Node* n, const std::string& path, float groupAlpha,
              nlohmann::json& out) {
    using nlohmann::json;
    // groupAlpha is passed by value, so a group's fade reaches this node and its descendants but
    // not its siblings. A group at 0.5 inside another at 0.5 gives its nodes 0.25.
    if (auto* g = n->GetComponent<engine::CanvasGroup>()) {
        groupAlpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    }
    json node = {{"path", path}};
    // A separate copy, because the alpha of a text's or image's own colour applies to this node
    // alone; the children get groupAlpha without it. A node with both components has both alphas
    // multiplied in.
    float opacity = groupAlpha;
    if (auto* text = n->GetComponent<engine::Text>()) {
        node["text"] = text->text;
        opacity *= text->color.a;
    }
    if (auto* image = n->GetComponent<engine::Image>()) {
        node["sprite"] = image->SpriteName();
        if (image->type == engine::ImageType::Filled) {
            node["fill"] = Rounded(image->fillAmount, 1000.0);
        }
        opacity *= image->color.a;
    }
    node["opacity"] = Rounded(opacity, 1000.0);
    node["scale"] = Pair(n->LocalScale().x, n->LocalScale().y);
    const engine::Vec2 centre = ScreenCentreOf(n);
    node["position"] = Pair(centre.x, centre.y);
    // The node goes in before its children are visited, so the list is flat with each parent ahead
    // of its descendants. The object is moved from here and must not be used below.
    out.push_back(std::move(node));
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        const engine::Node* c = n->Child(i);
        // An inactive child is skipped with its whole subtree. The starting node is not tested
        // here; the caller picks roots of shown layers.
        if (c->ActiveInHierarchy()) {
            // Siblings with the same name get the same path, so a path does not always tell two
            // nodes apart.
            DumpNode(c, path + "/" + c->Name(), groupAlpha, out);
        }
    }
}

// Every shown layer in drawing order (the top one last), and the sounds started since
// the last dump (by the null device, which every headless run plays on).
nlohmann::json DumpUi(size_t* soundsDumped) {
    using nlohmann::json;
    json ui;
    struct Shown {
        int place;  // the root's place among its siblings: the drawing order
        UIType type;
        const engine::Node* root;
    };
    std::vector<Shown> shown;
    // The loop goes over the numeric values of UIType, and 23 is the last one looked at. The same
    // bound is used for "layersShown" below, so the two must change together.
    for (int t = 0; t <= 23; ++t) {
        IUiBase* layer = LayerOf(static_cast<UIType>(t));
        const engine::Node* root = layer != nullptr && layer->IsShow() ? layer->Root() : nullptr;
        if (root != nullptr) {
            shown.push_back({root->SiblingIndex(), static_cast<UIType>(t), root});
        }
    }
    // Collected by type number, the layers are put in order of sibling index. Such indices are
    // comparable only between children of one parent, so the drawing order relies on the roots
    // sharing one.
    std::sort(shown.begin(), shown.end(),
              [](const Shown& a, const Shown& b) { return a.place < b.place; });
    json layers = json::array();
    for (const auto& [place, type, root] : shown) {
        // The opacity that reaches the layer from above it.
        float above = 1.0f;
        // Starts at the parent because DumpNode applies the root's own group itself; starting at
        // the root would count that alpha twice.
        for (const engine::Node* p = root->Parent(); p != nullptr; p = p->Parent()) {
            if (auto* g = p->GetComponent<engine::CanvasGroup>()) {
                above *= std::clamp(g->alpha, 0.0f, 1.0f);
            }
        }
        json nodes = json::array();
        DumpNode(root, UITypeName(type), above, nodes);
        layers.push_back({{"layer", UITypeName(type)}, {"nodes", std::move(nodes)}});
    }
    ui["layers"] = std::move(layers);
    json sounds = json::array();
    // With any other audio device the cast gives null: the sound list stays empty and the caller's
    // counter is left alone.
    if (auto* dev = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioDevice::Current())) {
        const auto& played = dev->Played();
        *soundsDumped = std::min(*soundsDumped, played.size());
        // The counter has just been cut to the list's length, so one left over from a longer list
        // cannot point past the end. With a counter of 5 and 7 sounds played, entries 5 and 6 are
        // listed and the counter becomes 7; with a counter of 9 and 2 played, nothing is listed
        // and it becomes 2.
        AudioManager* audio = AudioManager::Instance();
        for (size_t i = *soundsDumped; i < played.size(); ++i) {
            json sound = {{"clip", played[i]}};
            if (audio != nullptr) {
                // The dictionary goes from number to clip, so the number is found by scanning it.
                // If several numbers share the clip, the last one visited stays; a clip that is
                // not in it gets no "number" key.
                for (const auto& [number, clip] : audio->audioPathDict) {
                    if (clip == played[i]) {
                        sound["number"] = number;
                    }
                }
            }
            sounds.push_back(std::move(sound));
        }
        *soundsDumped = played.size();
    }
    ui["sounds"] = std::move(sounds);
    return ui;
}

}  // namespace

// The pivot is the local origin, so the centre lies half a size from it, less the pivot's share:
// for a width of 100 that is 50 with the pivot at 0, and -50 with it at 1. The node must not be
// null. It stands outside the unnamed namespace because the harness aims its taps with it.
engine::Vec2 ScreenCentreOf(const engine::Node* n) {
    engine::Vec2 size = n->Size();
    engine::Vec2 pivot = n->Pivot();
    engine::Vec2 centre =
        n->WorldMatrix().Apply({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
    return engine::Input::WorldToScreen({centre.x, centre.y, 0.0f});
}

namespace {

// The daily challenge as a dump shows it; asks the calendar nothing that makes a record.
nlohmann::json DailyJson() {
    using nlohmann::json;
    RuntimeParam& rp = RuntimeParam::GetInstance();
    json d = {{"selectYear", RuntimeParam::selectYear},
              {"selectMonth", RuntimeParam::selectMonth},
              {"selectDay", RuntimeParam::selectDay},
              {"dailyTargetIndex", RuntimeParam::dailyTargetIndex},
              {"dailyTargetNumber", RuntimeParam::dailyTargetNumber},
              {"dailyTargetCount", RuntimeParam::dailyTargetCount},
              {"dailyNowCount", RuntimeParam::dailyNowCount},
              {"DailyIsUnLock", rp.DailyIsUnLock()},
              {"DailyStartTutorial", rp.DailyStartTutorial()},
              {"DailyIsSecondPushChangeUI", rp.DailyIsSecondPushChangeUI()},
              {"DailyStartCount", rp.DailyStartCount()},
              {"DailyCompleteCount", rp.DailyCompleteCount()},
              {"LastDailyChallengeDay", rp.LastDailyChallengeDay()},
              {"ContinuousDailyChallengeDay", rp.ContinuousDailyChallengeDay()},
              {"NowContinuousSuccessCount", rp.NowContinuousSuccessCount()},
              {"BestContinuousSuccessCount", rp.BestContinuousSuccessCount()}};
    GameFacade* f = GameFacade::GetInstance();
    UiManager* ui = f != nullptr ? f->uiManager() : nullptr;
    DailyDate* dd = ui != nullptr ? ui->dailyDate() : nullptr;
    // The month the calendar shows while it is shown (none when it is not).
    const bool shown = ui != nullptr && ui->IsLayerShow(UIType::DailyChallengeUI);
    // Year and month are packed into one number, so year 2024 and month 3 give 202403.
    d["calendarMonth"] =
        shown ? json(RuntimeParam::selectYear * 100 + RuntimeParam::selectMonth) : json(nullptr);
    // Without the calendar object the three keys below are absent, which differs from an empty
    // task list.
    if (dd != nullptr) {
        const auto day = dd->FindDay(DailyDate::DayKey(
            RuntimeParam::selectYear, RuntimeParam::selectMonth, RuntimeParam::selectDay));
        json tasks = json::array();
        // A day with no entry leaves the array empty. The number, count and done flag of a task
        // share one index in the day's three arrays.
        if (day) {
            for (size_t i = 0; i < DailyDateItem::kTaskCount; ++i) {
                tasks.push_back({{"number", day->TaskNum[i]},
                                 {"count", day->TaskCount[i]},
                                 {"done", day->TaskIsComplete[i]}});
            }
        }
        d["selectedDayTasks"] = tasks;
        d["allCompleteCount"] = dd->GetAllCompleteCount();
        d["trophyCount"] = dd->GetTrophyCount();
    }
    return d;
}

}  // namespace

std::string DumpGameJson(size_t* soundsDumped) {
    using nlohmann::json;
    json j;
    j["frame"] = engine::Time::FrameCount();
    j["screen"] = {engine::Input::ScreenWidth(), engine::Input::ScreenHeight()};
    j["scene"] = engine::SceneManager::ActiveScene();
    GameFacade* f = GameFacade::GetInstance();
    // "sceneState" and "flowState" have no placeholder: a missing key means that the controller or
    // its state is not there yet.
    if (f != nullptr && f->sceneController() != nullptr &&
        f->sceneController()->GetState() != nullptr) {
        j["sceneState"] = f->sceneController()->GetState()->SceneName();
    }
    if (f != nullptr && f->gameStateManager() != nullptr && f->gameStateManager()->IsInit()) {
        j["flowState"] = GameStateTypeName(f->gameStateManager()->CurrentState());
    }
    j["language"] = static_cast<int>(LocalLanguage::NowLanguage);
    // Set to an array first, so that with no layer shown the text has [] and not null.
    j["layersShown"] = json::array();
    if (f != nullptr && f->uiManager() != nullptr) {
        // These names come in order of type number; the drawing order is in the "ui" section.
        for (int t = 0; t <= 23; ++t) {
            if (f->uiManager()->IsLayerShow(static_cast<UIType>(t))) {
                j["layersShown"].push_back(UITypeName(static_cast<UIType>(t)));
            }
        }
    }
    RuntimeParam& rp = RuntimeParam::GetInstance();
    j["record"] = {{"NowScore", rp.NowScore},
                   {"NowNumber", rp.NowNumber()},
                   {"BestScore", rp.BestScore()},
                   {"BestNumber", rp.BestNumber()},
                   {"NowPropPercent", rp.NowPropPercent},
                   {"NowContinueCount", rp.NowContinueCount()},
                   {"Now20Count", rp.Now20Count()},
                   {"Best20Count", rp.Best20Count()},
                   {"TutorialOff", rp.TutorialOff()},
                   {"RewardState", rp.RewardState},
                   {"IsLoading", rp.IsLoading},
                   {"NowGameType", static_cast<int>(RuntimeParam::NowGameType)},
                   {"NowDifficult", rp.NowDifficult},
                   {"DayCount", rp.DayCount()},
                   {"OpenAppCount", rp.OpenAppCount()},
                   {"dailyTargetNumber", RuntimeParam::dailyTargetNumber},
                   {"dailyTargetCount", RuntimeParam::dailyTargetCount},
                   {"dailyNowCount", RuntimeParam::dailyNowCount}};
    j["daily"] = DailyJson();
    // The last argument turns exceptions off: store text that does not parse gives a discarded
    // value and the rest of the dump still comes out.
    j["store"] = json::parse(engine::KeyValueStore::Get().DumpJson(), nullptr, false);
    if (ItemController* b = f != nullptr ? f->itemController() : nullptr) {
        json board;
        json pieces = json::array();
        for (Item* it : ItemController::Items()) {
            // A link is written as the neighbour's position index, not as an address, so dumps of
            // two runs can be compared; null means no neighbour on that side.
            auto link = [](Item* o) { return o != nullptr ? json(o->PosIndex()) : json(nullptr); };
            pieces.push_back({{"index", it->PosIndex()},
                              {"row", it->Row()},
                              {"col", it->Col()},
                              {"number", it->Number()},
                              {"bubble", it->IsBubble()},
                              {"state", ItemStateTypeName(it->NowState())},
                              {"up", link(it->ItemUp)},
                              {"down", link(it->ItemDown)},
                              {"left", link(it->ItemLeft)},
                              {"right", link(it->ItemRight)},
                              {"rect", ScreenRect(it->transform())}});
        }
        board["pieces"] = pieces;
        // The pieces above are listed without the view; "nodes" and "cells" need its transform and
        // are left out if it is missing.
        if (IItemView* view = b->itemView(); view != nullptr && view->transform() != nullptr) {
            // Where the board's nodes are on the screen: the same in every build at one size.
            engine::Node* area = view->transform();
            json nodes = json::object();
            nodes["GameArea"] = ScreenRect(area);
            for (const char* path : {"Bg", "ItemClip"}) {
                nodes[path] = ScreenRect(area->Find(path));
            }
            board["nodes"] = nodes;
            json cells = json::array();
            // The rectangles keep the child order of "ItemBgs". If that node is not found, "cells"
            // is an empty array.
            if (engine::Node* bgs = area->Find("ItemBgs")) {
                for (size_t i = 0; i < bgs->ChildCount(); ++i) {
                    cells.push_back(ScreenRect(bgs->Child(i)));
                }
            }
            board["cells"] = cells;
        }
        board["selected"] =
            b->selectItem() != nullptr ? json(b->selectItem()->PosIndex()) : json(nullptr);
        board["afterFalldown"] = b->AfterFalldownFlag();
        board["canCreateRowItems"] = b->CanCreateRowItemsFlag();
        board["afterCheckMergeTo20"] = b->AfterCheckMergeTo20Flag();
        board["canShow20UI"] = b->CanShow20UI();
        board["canShow15UI"] = b->CanShow15UI();
        board["combo"] = b->ComboCount();
        board["allIdle"] = b->IsItemAllIdle();
        // Left out when there is no prop manager, while "type" in the "prop" section below is null
        // in that case.
        if (f != nullptr && f->propManager() != nullptr) {
            board["propType"] = static_cast<int>(f->NowPropType());
        }
        board["savedBoard"] = ItemModel::GetInstance().LastItemData();
        std::optional<bool> pending = ItemModel::GetInstance().PendingRequest();
        // The optional has three states: empty gives null, true gives "save" and false gives
        // "clear". The first test asks whether there is a request, the second which one it is.
        board["pendingRequest"] = pending ? json(*pending ? "save" : "clear") : json(nullptr);
        j["board"] = board;
    }
    if (ItemController* b = f != nullptr ? f->itemController() : nullptr) {
        // The board holds its tutorial by interface, and the read-outs belong to GameTutorial.
        // With no tutorial, or another implementation, the cast gives null and the section is left
        // out.
        if (auto* t = dynamic_cast<GameTutorial*>(b->gameTutorial())) {
            json tut;
            tut["running"] = t->IsOpenTutorial();
            // The key names do not follow the method names: "phase" is TutorialStep, "lesson" is
            // TutorialIndex, and "step" is the separate SendEventStep.
            tut["phase"] = t->TutorialStep();
            tut["lesson"] = t->TutorialIndex();
            tut["step"] = t->SendEventStep();
            json texts = json::array();
            for (int id : t->TextIds()) {
                texts.push_back({{"id", id}, {"text", LocalLanguage::GetStringById(id)}});
            }
            tut["texts"] = texts;
            // The cell and number are read only while the hint is on screen; otherwise one null
            // stands for both.
            tut["hint"] = t->HintShown()
                              ? json{{"cell", t->HintCell()}, {"number", t->HintNumber()}}
                              : json(nullptr);
            tut["tapsAccepted"] = t->CanClickMask();
            tut["idleCountdown"] = t->IdleCountdown();
            j["tutorial"] = tut;
        }
    }
    {
        json prop;
        prop["charge"] = rp.NowPropPercent;
        // A negative charge is raised to 0 first, so it does not appear as a negative number of
        // uses; "charge" keeps the raw value.
        prop["uses"] = std::max(0, rp.NowPropPercent) / UserData::PropPercent;
        prop["type"] = f != nullptr && f->propManager() != nullptr
                           ? json(static_cast<int>(f->NowPropType()))
                           : json(nullptr);
        UiManager* ui = f != nullptr ? f->uiManager() : nullptr;
        auto* button = ui != nullptr ? ui->GetLayerAs<PropUI>(UIType::PropUI) : nullptr;
        // The flags below are false when their layer does not exist, so false covers both "not
        // there" and "not active". "ring" has no such default and is left out without the button.
        prop["buttonTutorial"] = button != nullptr && button->IsPropTutorial();
        prop["maskShown"] = ui != nullptr && ui->IsLayerShow(UIType::PropMaskUI);
        auto* mask = ui != nullptr ? ui->GetLayerAs<PropMaskUI>(UIType::PropMaskUI) : nullptr;
        prop["maskHand"] = mask != nullptr && mask->HandShown();
        if (button != nullptr) {
            prop["ring"] = button->RingFill();
        }
        j["prop"] = prop;
    }
    j["ui"] = DumpUi(soundsDumped);
    json log = json::array();
    for (const auto& l : engine::Log::Recent()) {
        log.push_back((l.error ? "E " : "I ") + l.text);
    }
    j["log"] = log;
    // One space of indent per level, with non-ASCII text kept as it is. Bytes that are not valid
    // UTF-8 are replaced, where the default handler would throw and lose the whole dump.
    return j.dump(1, ' ', false, json::error_handler_t::replace);
}
