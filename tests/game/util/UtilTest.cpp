#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "util/CommUtils.h"
#include "util/ListPool.h"

namespace {

// Each test uses its own element type so pools start empty.
struct PoolTagA {};
struct PoolTagB {};
struct PoolTagC {};

TEST(ListPool, LendsDistinctListsAndReusesThemOnceGivenBack) {
    auto* a = ListPool<PoolTagA*>::CreateArray();
    auto* b = ListPool<PoolTagA*>::CreateArray();
    EXPECT_NE(a, b);
    a->push_back(nullptr);
    ListPool<PoolTagA*>::DeleteArray(a);
    EXPECT_TRUE(a->empty()) << "a list is cleared when it is given back";
    ListPool<PoolTagA*>::DeleteArray(b);
    auto* c = ListPool<PoolTagA*>::CreateArray();
    auto* d = ListPool<PoolTagA*>::CreateArray();
    EXPECT_EQ(ListPool<PoolTagA*>::Count(), 2u) << "the next two calls reuse the two lists";
    EXPECT_TRUE((c == a && d == b) || (c == b && d == a));
    ListPool<PoolTagA*>::DeleteArray(c);
    ListPool<PoolTagA*>::DeleteArray(d);
}

TEST(ListPool, IgnoresAListItDidNotMake) {
    auto* a = ListPool<PoolTagB*>::CreateArray();
    std::vector<PoolTagB*> foreign{nullptr};
    ListPool<PoolTagB*>::DeleteArray(&foreign);
    EXPECT_EQ(foreign.size(), 1u) << "a foreign list is left alone";
    EXPECT_EQ(ListPool<PoolTagB*>::Count(), 1u);
    auto* b = ListPool<PoolTagB*>::CreateArray();
    EXPECT_NE(a, b) << "the lent list is still lent";
    ListPool<PoolTagB*>::DeleteArray(a);
    ListPool<PoolTagB*>::DeleteArray(b);
}

TEST(DicPool, LendsClearedDictionariesAndReusesThem) {
    auto* a = DicPool<PoolTagC*, int>::CreateArray();
    (*a)[nullptr] = 3;
    DicPool<PoolTagC*, int>::DeleteArray(a);
    auto* b = DicPool<PoolTagC*, int>::CreateArray();
    EXPECT_EQ(a, b);
    EXPECT_TRUE(b->empty());
    DicPool<PoolTagC*, int>::DeleteArray(b);
    EXPECT_EQ((DicPool<PoolTagC*, int>::Count()), 1u);
}

struct MonthCase {
    int year;
    int month;
    int days;
};

void PrintTo(const MonthCase& c, std::ostream* os) {
    *os << "month " << c.month << " of " << c.year << ": " << c.days << " days";
}

// "Year2024Month2", "Year2024MonthMinus5".
std::string MonthName(const ::testing::TestParamInfo<MonthCase>& p) {
    const int m = p.param.month;
    return "Year" + std::to_string(p.param.year) + "Month" + (m < 0 ? "Minus" : "") +
           std::to_string(m < 0 ? -m : m);
}

class DayCount : public ::testing::TestWithParam<MonthCase> {};

TEST_P(DayCount, FollowsTheGregorianCalendar) {
    const auto& c = GetParam();
    EXPECT_EQ(CommUtils::getDayCountByMonth(c.year, c.month), c.days);
}

INSTANTIATE_TEST_SUITE_P(Months, DayCount,
                         ::testing::Values(MonthCase{2023, 2, 28}, MonthCase{2024, 2, 29},
                                           MonthCase{1900, 2, 28}, MonthCase{2000, 2, 29},
                                           MonthCase{2024, 0, 31},   // clamped to January
                                           MonthCase{2024, 13, 31},  // clamped to December
                                           MonthCase{2024, 4, 30}, MonthCase{2024, 12, 31},
                                           MonthCase{2024, -5, 31}),
                         MonthName);

struct DiffCase {
    int start;
    int end;
    int days;
    bool logged;
};

void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.start << " to " << c.end << ": " << c.days << " days"
        << (c.logged ? ", logged as a bad date" : "");
}

class DateDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(DateDiff, CountsWholeDays) {
    const auto& c = GetParam();
    engine::Log::SetEcho(false);
    engine::Log::StartCapture();
    EXPECT_EQ(CommUtils::DateDiff(c.start, c.end), c.days);
    EXPECT_EQ(engine::Log::CapturedContains("DateDiff :"), c.logged);
    engine::Log::StopCapture();
    engine::Log::SetEcho(true);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateDiff,
    ::testing::Values(DiffCase{20240228, 20240301, 2, false}, DiffCase{0, 20240301, 0, false},
                      DiffCase{20240301, 0, 0, false}, DiffCase{20240301, 20240228, -2, false},
                      DiffCase{20231231, 20240101, 1, false},
                      DiffCase{20240101, 20250101, 366, false},
                      DiffCase{20240230, 20240301, 0, true},  // 30 February does not exist
                      DiffCase{20241301, 20240301, 0, true}, DiffCase{20240300, 20240301, 0, true}),
    [](const auto& p) {
        return "From" + std::to_string(p.param.start) + "To" + std::to_string(p.param.end);
    });

TEST(UiToMiddleX, CentresTheIconAndLabelGroup) {
    engine::Node root("root");
    engine::Node* icon = root.CreateChild("icon");
    icon->SetSize({40, 40});
    icon->SetLocalPosition({0, 7, 0});
    engine::Node* label = root.CreateChild("label");
    label->SetLocalPosition({0, -3, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "label";
    engine::Text::SetMeasure([](const engine::Text&) { return 100.0f; });
    std::vector<engine::Node*> images{icon};
    std::vector<engine::Node*> texts{label};
    CommUtils::UiToMiddleX(&images, &texts, 5.0f);
    engine::Text::SetMeasure(nullptr);
    EXPECT_FLOAT_EQ(icon->LocalPosition().x, -55.0f);
    EXPECT_FLOAT_EQ(label->LocalPosition().x, 25.0f);
    EXPECT_FLOAT_EQ(icon->LocalPosition().y, 7.0f) << "vertical positions stay";
    EXPECT_FLOAT_EQ(label->LocalPosition().y, -3.0f);
}

TEST(UiToMiddleX, MissingListIsLogged) {
    engine::Log::SetEcho(false);
    engine::Log::StartCapture();
    std::vector<engine::Node*> texts;
    CommUtils::UiToMiddleX(nullptr, &texts, 5.0f);
    EXPECT_TRUE(engine::Log::CapturedContains("UiToMiddleX error"));
    engine::Log::StopCapture();
    engine::Log::SetEcho(true);
}

}  // namespace
