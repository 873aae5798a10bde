// The values the settings share with the nesting module: those it reads from us, and those we read from it.
#include <gtest/gtest.h>

#include <string>

#include "laser/settings/laser_settings.h"
#include "settings_fixture.h"

namespace {

using laser_settings_testing::SettingsRegistryTest;
using SettingsNestingValues = SettingsRegistryTest;

// Only these four values and the unit are changed from a fresh object, so every other entry below
// is what that object writes unchanged. Each one is a name the nesting module looks up in the
// product key, together with the exact text it must find there.
TEST_F(SettingsNestingValues, TheNestingModuleFindsItsValues) {
    CLaserSettings settings;
    settings.Nesing_ClampUse = 1;
    settings.Nesing_ClampQuantity = 3;
    settings.Nesing_Clamp1PozX = 420.5;
    settings.StockPointOriginZ = -1.0;
    settings.Unit = 1;  // lengths in inches are written with two decimals more
    ASSERT_EQ(settings.WriteRegistrySettings(), 0);
    // Formats differ by kind: whole numbers are plain integers, lengths have eight decimals, the
    // density uses exponent form and the material folder is empty.
    const std::pair<const char*, const char*> expected[] = {
        {"Unit", "inc"},
        {"TypeLineStock", "PHANTOM"},
        {"TypeLineMove", "HIDDEN"},
        {"PDMODE", "35"},
        {"PDSIZE", "7"},
        {"LangMenu", "EN"},
        {"StockPointOriginX", "0.00000000"},
        {"StockPointOriginY", "0.00000000"},
        {"StockPointOriginZ", "-1.00000000"},
        {"Material", "STEEL.MAT"},
        {"Material_Num", "1"},
        {"Density", "7.850000e-06"},
        {"Thin", "1.00000000"},
        {"DirMaterial", ""},
        {"Nesting_Adv_UseCluster", "1"},
        {"Nesting_Adv_UseHole", "1"},
        {"Nesting_Adv_Pressing", "0"},
        {"Nesting_Rect_UsePair", "1"},
        {"Nesing_Quality", "2"},
        {"Nesing_ClampUse", "1"},
        {"Nesing_ClampQuantity", "3"},
        {"Nesing_ClampCenterList", "1"},
        {"Nesing_Clamp1PozX", "420.50000000"},
        {"Nesing_ClampingDistance", "1110.00000000"},
        {"Nesing_ClampWidth", "320.00000000"},
        {"Nesing_ClampHeight", "110.00000000"},
    };
    // Stored answers an optional text, so an absent value fails just as a different one does; the
    // streamed name says which entry failed.
    for (const auto& [name, text] : expected) EXPECT_EQ(Stored(name), text) << name;
}

// The read returns 0 whether or not the four values exist. Only values that are present overwrite
// their destinations, so each destination is first seeded with a marker that shows whether it was
// touched.
TEST_F(SettingsNestingValues, TheLastNestingMaterialIsTakenWherePresent) {
    CLaserSettings settings;
    std::string name = "old", number = "old";
    double density = -1.0, thickness = -1.0;

    // Nothing stored yet: every destination keeps its value.
    ASSERT_EQ(settings.ReadLastNestingMaterial(name, number, density, thickness), 0);
    EXPECT_EQ(name, "old");
    EXPECT_EQ(number, "old");
    EXPECT_EQ(density, -1.0);
    EXPECT_EQ(thickness, -1.0);

    // The material number is free text, not digits, and must come back unchanged.
    Store("LastNestingMaterial", "ALUMINIUM.MAT");
    Store("LastNestingMaterial_Num", "AW-5754");
    Store("LastNestingMaterial_Thin", "2.500000");
    Store("LastNestingMaterial_Density", "2.700000e-06");
    ASSERT_EQ(settings.ReadLastNestingMaterial(name, number, density, thickness), 0);
    EXPECT_EQ(name, "ALUMINIUM.MAT");
    EXPECT_EQ(number, "AW-5754");
    // Density and thickness are parsed from text, so they are compared to within a few units in
    // the last place.
    EXPECT_DOUBLE_EQ(density, 2.7e-06);
    EXPECT_DOUBLE_EQ(thickness, 2.5);
}

// The last nesting material's numbers are held to the range of the settings' numbers: one out of it is not taken,
// as if it were absent, and the user is told.
TEST_F(SettingsNestingValues, MaterialNumbersOutOfRangeAreNotTaken) {
    // Both destinations start with ordinary values, and each must survive its own refusal.
    CLaserSettings settings;
    std::string name, number;
    double density = 7.85e-06, thickness = 3.0;
    // 1e308 parses as a number but lies above the upper end the message quotes; -1 lies below 0.
    Store("LastNestingMaterial_Thin", "1e308");
    Store("LastNestingMaterial_Density", "-1");
    // The transcript is emptied so the checks below see only what this read reports.
    host::ed::transcript().clear();
    ASSERT_EQ(settings.ReadLastNestingMaterial(name, number, density, thickness), 0);
    EXPECT_DOUBLE_EQ(thickness, 3.0);
    EXPECT_DOUBLE_EQ(density, 7.85e-06);
    EXPECT_NE(Transcript().find("\"LastNestingMaterial_Thin\" holds \"1e308\", which is not a number from 0 to 1e+06: "
                                "3 is used instead."),
              std::string::npos)
        << Transcript();
    // Matching the start of the density message is enough to show that the second refusal was
    // reported as well.
    EXPECT_NE(Transcript().find("\"LastNestingMaterial_Density\" holds \"-1\""), std::string::npos) << Transcript();
}

// A name of 124 characters and a number of 22 come back whole; the second half shows what longer
// texts are cut to.
TEST_F(SettingsNestingValues, AMaterialTextLongerThanTheSlotHoldsIsCut) {
    CLaserSettings settings;
    std::string name = "old", number = "old";
    double density = 0.0, thickness = 0.0;
    Store("LastNestingMaterial", std::string(124, 'n'));
    Store("LastNestingMaterial_Num", std::string(22, '1'));
    ASSERT_EQ(settings.ReadLastNestingMaterial(name, number, density, thickness), 0);
    EXPECT_EQ(name, std::string(124, 'n'));
    EXPECT_EQ(number, std::string(22, '1'));

    // Cut at whole characters: 125 two-byte letters keep 124.
    std::string letters;
    // Each letter is two bytes in UTF-8, so the stored name is 250 bytes, and the cut must not
    // split a letter.
    for (int i = 0; i < 125; ++i) letters += "Ж";
    Store("LastNestingMaterial", letters);
    Store("LastNestingMaterial_Num", std::string(23, '2'));
    ASSERT_EQ(settings.ReadLastNestingMaterial(name, number, density, thickness), 0);
    // 124 letters of two bytes each make 248 bytes.
    EXPECT_EQ(name, letters.substr(0, 124 * 2));
    // 23 digits come back as 22.
    EXPECT_EQ(number, std::string(22, '2'));
}

// With no stored folder the field keeps its value; a stored folder is taken as it is, backslashes
// included.
TEST_F(SettingsNestingValues, TheLastNestingFolder) {
    CLaserSettings settings;
    settings.LastDirNestDWG = "kept";
    ASSERT_EQ(settings.ReadLastNestingFolder(), 0);
    EXPECT_EQ(settings.LastDirNestDWG, "kept");
    Store("LastDirNestDWG", "D:\\Nesting\\Sheets");
    ASSERT_EQ(settings.ReadLastNestingFolder(), 0);
    EXPECT_EQ(settings.LastDirNestDWG, "D:\\Nesting\\Sheets");
}

// Each read below meets a deleted product key. It must leave the destinations untouched and write
// the object's current values back, with FeedCut as the witness.
TEST_F(SettingsNestingValues, AMissingKeyIsCreatedAndNothingIsRead) {
    CLaserSettings settings;
    settings.FeedCut = 555.0;
    ASSERT_EQ(host::reg::machineRegistry().deleteKey(host::reg::Hive::LocalMachine, host::reg::kProductKey),
              host::reg::Status::Ok);
    std::string name = "old", number = "old";
    double density = 1.0, thickness = 1.0;
    ASSERT_EQ(settings.ReadLastNestingMaterial(name, number, density, thickness), 0);
    EXPECT_EQ(name, "old");
    // The 555 set before the read appears in the recreated key, written with six decimals.
    EXPECT_EQ(Stored("FeedCut"), "555.000000");

    // The key is deleted again so the folder read meets the same missing key; 556 tells its write
    // apart from the first one.
    ASSERT_EQ(host::reg::machineRegistry().deleteKey(host::reg::Hive::LocalMachine, host::reg::kProductKey),
              host::reg::Status::Ok);
    settings.FeedCut = 556.0;
    ASSERT_EQ(settings.ReadLastNestingFolder(), 0);
    EXPECT_EQ(Stored("FeedCut"), "556.000000");
}

}  // namespace
