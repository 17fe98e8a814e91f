/*
 * Drives the desktop share chooser through its buttons and checks what it copies or opens. The
 * fixture gives the sheet two callbacks that record their argument, so nothing reaches a real
 * clipboard or viewer. Share builds a chooser in the scene, a choice is clicked by label or tapped
 * by position, and the chooser is then expected to be gone. Two tests outside the fixture cover
 * the default sheet and the building of file addresses.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/platform/DeviceModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/DesktopShareSheet.h"
#include "engine/ui/Text.h"

namespace {
// Finds the text with exactly this label and returns the button on its parent object, or null when
// no text matches. Callers click the result directly, so a label changed in the sheet must be
// changed here too.
Button* ChoiceLabelled(GameObject* chooser, const std::string& label) {
    for (Text* t : chooser->GetComponentsInChildren<Text>())
        if (t->text == label) return t->transform()->parent()->gameObject()->GetComponent<Button>();
    return nullptr;
}

class UiShareSheetTest : public ::testing::Test {
protected:
    // The sheet is declared last: it is built after the world and the lists its callbacks write
    // to, and destroyed before them.
    UiTestWorld world;
    std::vector<std::string> copied, opened;
    DesktopShareSheet sheet{[this](const std::string& s) {
                                copied.push_back(s);
                                return true;
                            },
                            [this](const std::string& s) {
                                opened.push_back(s);
                                return true;
                            }};
};

TEST_F(UiShareSheetTest, ChooserOffersItsChoicesUnderItsTitle) {
    sheet.Share("Beat my stage", "/tmp/shot.png", "image/png");
    GameObject* chooser = sheet.chooser();
    ASSERT_NE(nullptr, chooser);
    std::vector<std::string> labels;
    for (Text* t : chooser->GetComponentsInChildren<Text>()) labels.push_back(t->text);
    // The comparison is sensitive to order, and the shared message itself is not among the
    // chooser's texts.
    EXPECT_EQ((std::vector<std::string>{"Select sharing app", "Copy message", "Open picture", "Cancel"}), labels);
}

TEST_F(UiShareSheetTest, CopyPutsTheMessageOnTheClipboardAndCloses) {
    sheet.Share("Beat my stage", "/tmp/shot.png", "image/png");
    ChoiceLabelled(sheet.chooser(), "Copy message")->Click();
    EXPECT_EQ((std::vector<std::string>{"Beat my stage"}), copied);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(nullptr, sheet.chooser());
}

TEST_F(UiShareSheetTest, OpenPictureOpensAFileUrlByTap) {
    sheet.Share("msg", "/tmp/my shot.png", "image/png");
    world.engine.RunFrame();
    // "Open picture" sits at the canvas centre minus 60 units.
    world.Tap({0.5f, (960 - 60) / 1920.0f});
    EXPECT_EQ((std::vector<std::string>{"file:///tmp/my%20shot.png"}), opened);
    EXPECT_EQ(nullptr, sheet.chooser());
}

TEST_F(UiShareSheetTest, CancelClosesAndASecondShareReplacesTheFirst) {
    sheet.Share("one", "/tmp/a.png", "image/png");
    GameObject* first = sheet.chooser();
    sheet.Share("two", "/tmp/b.png", "image/png");
    EXPECT_NE(first, sheet.chooser());
    // One cancel is enough after two shares, since the second chooser has taken the place of the
    // first.
    ChoiceLabelled(sheet.chooser(), "Cancel")->Click();
    EXPECT_EQ(nullptr, sheet.chooser());
    EXPECT_TRUE(copied.empty() && opened.empty());
}

// A headless run must never start the desktop's picture viewer: the default sheet opens through
// the device, which only records the address there.
TEST(UiShareSheetDefault, OpenPictureGoesThroughTheDevice) {
    UiTestWorld world;
    // The device module is added before the sheet is used, because this sheet has no callbacks and
    // its picture address is expected in the device's record.
    auto* device = world.engine.AddModule(std::make_unique<DeviceModule>(DeviceSettings{}));
    DesktopShareSheet sheet;
    sheet.Share("msg", "/tmp/shot.png", "image/png");
    ChoiceLabelled(sheet.chooser(), "Open picture")->Click();
    EXPECT_EQ((std::vector<std::string>{"file:///tmp/shot.png"}), device->OpenedUrls());
}

TEST(UiShareSheetUrl, EscapesEverythingButPlainPathCharacters) {
    EXPECT_EQ("file:///tmp/a%20b%3Bc%27%24%28x%29.png", DesktopShareSheet::FileUrl("/tmp/a b;c'$(x).png"));
    // Dot segments are resolved as well: "." vanishes and "pics/.." cancels out.
    EXPECT_EQ("file:///home/u/shot.png", DesktopShareSheet::FileUrl("/home/u/./pics/../shot.png"));
}
}  // namespace
