/*
 * Checks the holders that keep one value in memory and mirror it to a key of the key-value store,
 * together with a holder whose reads and writes pass through hooks. Most store cases seed or
 * overwrite the store directly, act through a holder and then compare the two sides, which exposes
 * a needless write as well as a lost one. They run on the shared fixture, so each starts from an
 * empty store.
 */
#include "RecordFixture.h"
#include "record/AutoRecord.h"

namespace {

using namespace BrindleFramework::Attribution;
using namespace BrindleFramework::Attribution::AutoRecord;

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Get();
}

using AutoRecordTest = RecordFixture;

TEST(CustomAttributionTest, HooksTransformReadsAndWrites) {
    CustomAttribution<int> plain(4);
    plain.SetValue(9);
    EXPECT_EQ(plain.Value(), 9);
    // Setting 2 over 1 holds 1 + 2 = 3, and reading then gives 3 * 10 = 30. Looking at the held
    // field first keeps the effects of the two hooks apart.
    CustomAttribution<int> hooked(
        1, [](int v) { return v * 10; }, [](int oldV, int newV) { return oldV + newV; });
    hooked.SetValue(2);
    EXPECT_EQ(hooked.value, 3) << "the setter's result is held";
    EXPECT_EQ(hooked.Value(), 30) << "the getter transforms every read";
}

TEST_F(AutoRecordTest, IntWritesOnlyWhenTheValueChanges) {
    Store().SetInt("n", 5);
    AutoRecordInt n("n");
    EXPECT_EQ(n.Value(), 5);
    Store().SetInt("n", 77);  // a write by someone else: the holder's own write would restore 5
    n.SetValue(5);
    EXPECT_EQ(Store().GetInt("n"), 77) << "setting the current value writes nothing";
    n.SetValue(6);
    EXPECT_EQ(Store().GetInt("n"), 6);
}

TEST_F(AutoRecordTest, BoolReadsOnlyAStoredOneAsTrue) {
    // 2 is nonzero yet must read as false, so loading compares with exactly 1.
    Store().SetInt("b", 2);
    AutoRecordBool b("b");
    EXPECT_FALSE(b.Value());
    b.SetValue(true);
    EXPECT_EQ(Store().GetInt("b"), 1);
    Store().SetInt("b1", 1);
    EXPECT_TRUE(AutoRecordBool("b1").Value());
}

TEST_F(AutoRecordTest, FloatAndStringLoadAndWrite) {
    AutoRecordFloat f("f");
    EXPECT_FLOAT_EQ(f.Value(), 0.0f);
    f.SetValue(2.5f);
    EXPECT_FLOAT_EQ(Store().GetFloat("f"), 2.5f);
    AutoRecordString s("s");
    EXPECT_EQ(s.Value(), "");
    s.SetValue("hi");
    EXPECT_EQ(Store().GetString("s"), "hi");
}

TEST_F(AutoRecordTest, JsonPathCreatesObjectsAndWritesTheWholeValue) {
    AutoRecordJson j("j");
    EXPECT_FALSE(j.Get("a.b").has_value()) << "a key never written holds nothing";
    j.Set("a.b", "x");
    EXPECT_EQ(j.Get("a.b").value_or("?"), "x");
    EXPECT_EQ(j.Get("a").value_or("?"), R"({"b":"x"})") << "an object reads as its JSON text";
    EXPECT_EQ(Store().GetString("j"), R"({"a":{"b":"x"}})");
    AutoRecordJson reloaded("j");
    EXPECT_EQ(reloaded.Get("a.b").value_or("?"), "x");
}

TEST_F(AutoRecordTest, JsonSettingTheSameTextWritesNothing) {
    AutoRecordJson j("j");
    j.Set("a.b", "x");
    // Replaces the JSON behind the holder's back; the sentinel survives only if the second Set
    // skips its write.
    Store().SetString("j", "sentinel");
    j.Set("a.b", "x");
    EXPECT_EQ(Store().GetString("j"), "sentinel");
    j.Set("a..c", "y");
    EXPECT_EQ(j.Get("a.c").value_or("?"), "y") << "empty segments are skipped";
}

TEST_F(AutoRecordTest, JsonMissingMembersAndNonObjectsReadAsNothing) {
    Store().SetString("j", R"({"a": 3, "s": "text"})");
    AutoRecordJson j("j");
    EXPECT_EQ(j.Get("a").value_or("?"), "3");
    EXPECT_EQ(j.Get("s").value_or("?"), "text") << "a string reads as its plain text";
    // Member "a" is the number 3, so the path cannot go down into it and ends in nothing.
    EXPECT_FALSE(j.Get("a.b").has_value());
    EXPECT_FALSE(j.Get("missing").has_value());
}

}  // namespace
