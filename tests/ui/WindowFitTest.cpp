// Every window the game registers, opened in every language column of the text
// table: each shown text field's text must lie inside its box as the real text
// layout lays it out (wrapped lines times line height, or the single line's
// width), at a readable size, and the font face chosen for the language must
// draw every character of it.
#include "engine/core/ServiceSet.h"
#include "engine/ui/UiFontManager.h"
#include "engine/ui/UiText.h"
#include "src/battle/LevelConfigCategory.h"
#include "src/config/LanguageConfig.h"
#include "src/config/StringHelper.h"
#include "src/ui/UiBattleController.h"
#include "src/ui/UiWindowCatalog.h"
#include "ui/UiTestSupport.h"

#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace siege::test {
namespace {

// Shrinking to fit may go this far below the layout's size before the text counts as unreadable.
constexpr float MinReadableScale = 0.6f;
// Whatever the layout asks for, no text may be drawn smaller than this on the narrowest phone we ship on.
constexpr float MinScreenPixels = 14.0f;
constexpr float PhoneWidth = 450.0f;
constexpr float MinDesignSize = MinScreenPixels * engine::UiDesignWidth / PhoneWidth;

struct Column {
  const char* name;
  // The language the game stores to read this column; Portuguese and Dutch are never
  // chosen by the game, so their texts are put into the fields by hand.
  SystemLanguage language;
  bool selectable;
  const std::string LanguageConfig::*text;
};

const Column Columns[] = {
    {"English", SystemLanguage::English, true, &LanguageConfig::English},
    {"ChineseTraditional", SystemLanguage::ChineseTraditional, true, &LanguageConfig::ChineseTraditional},
    {"ChineseSimplified", SystemLanguage::ChineseSimplified, true, &LanguageConfig::ChineseSimplified},
    {"Korean", SystemLanguage::Korean, true, &LanguageConfig::Korean},
    {"German", SystemLanguage::German, true, &LanguageConfig::German},
    {"Japanese", SystemLanguage::Japanese, true, &LanguageConfig::Japanese},
    {"Italian", SystemLanguage::Italian, true, &LanguageConfig::Italian},
    {"Spanish", SystemLanguage::Spanish, true, &LanguageConfig::Spanish},
    {"French", SystemLanguage::French, true, &LanguageConfig::French},
    {"Portuguese", SystemLanguage::English, false, &LanguageConfig::Portuguese},
    {"Dutch", SystemLanguage::English, false, &LanguageConfig::Dutch},
};

// "Panel_Main/Com_Start/Btn_Start/title": the window, then the names from its content pane down.
std::string PathOf(const engine::UiNode& node, const engine::UiNode& pane, const std::string& window) {
  std::vector<std::string> names;
  for (const engine::UiNode* at = &node; at != nullptr && at != &pane; at = at->Parent()) {
    names.push_back(at->name.empty() ? "?" : at->name);
  }
  std::string path = window;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += "/" + *it;
  return path;
}

bool Shown(const engine::UiNode& node) {
  for (const engine::UiNode* at = &node; at != nullptr; at = at->Parent()) {
    if (!at->Visible()) return false;
  }
  return true;
}

void CollectTexts(engine::UiComponent& component, std::vector<engine::UiText*>& out) {
  for (const auto& child : component.Children()) {
    if (auto* text = dynamic_cast<engine::UiText*>(child.get())) out.push_back(text);
    if (auto* nested = dynamic_cast<engine::UiComponent*>(child.get())) CollectTexts(*nested, out);
  }
}

class WindowFitTest : public UiTest {
protected:
  // What is wrong with one field, or empty.
  static std::string Problem(engine::UiText& text) {
    const std::string plain = text.PlainText();
    if (plain.empty()) return {};
    std::ostringstream problem;
    if (!text.TextFits()) {
      problem << "text of " << text.TextSize().x << "x" << text.TextSize().y << " overflows its " << text.Width() << "x"
              << text.Height() << " box";
    } else if (text.DrawnFontSize() < text.FontSize() * MinReadableScale) {
      problem << "fits only shrunk to " << text.DrawnFontSize() << " of " << text.FontSize() << " px";
    } else if (text.DrawnFontSize() < MinDesignSize) {
      problem << "drawn at " << text.DrawnFontSize() * PhoneWidth / engine::UiDesignWidth << " px on a " << PhoneWidth
              << " wide phone, under " << MinScreenPixels << " px";
    }
    engine::UiFontManager& fonts = engine::Service<engine::UiFontManager>();
    for (char32_t c : engine::UiTextLayout::DecodeUtf8(plain)) {
      if (c == U' ' || c == U'\n' || c == U'\t') continue;
      if (!fonts.HasGlyph(text.Font(), c)) {
        problem << (problem.tellp() > 0 ? "; " : "") << "no glyph for U+" << std::hex << static_cast<uint32_t>(c)
                << std::dec << " in the font face";
        break;
      }
    }
    return problem.str();
  }

  // Opens every catalogued window in each of its variants as the game fills it, hands `check` the
  // window's name, its content and every text shown in it, and closes it again.
  void ForEachShownText(
      const std::vector<UiWindowEntry>& entries,
      const std::function<void(const std::string&, const UiWindowEntry&, BaseUi&, engine::UiText&)>& check) {
    for (const UiWindowEntry& entry : entries) {
      for (const UiWindowVariant& variant : entry.Variants) {
        const std::string window = ToString(entry.Id) + (variant.Name.empty() ? "" : " (" + variant.Name + ")");
        BaseUi* opened =
            ui().OpenWindow(entry.Id, entry.Layer, entry.Package, false, WindowAnimationType::None, variant.Values());
        ASSERT_NE(opened, nullptr) << window;
        driver.RunFrames(1);
        if (variant.Fill) variant.Fill(*opened);
        driver.RunFrames(2);
        std::vector<engine::UiText*> texts;
        CollectTexts(*opened->ContentPane(), texts);
        for (engine::UiText* text : texts) check(window, entry, *opened, *text);
        ui().CloseWindow(entry.Id);
        ASSERT_TRUE(driver.WaitUntil([&] { return !ui().IsWindowOpen(entry.Id); })) << window << " does not close";
      }
    }
  }
};

TEST_F(WindowFitTest, EveryTextOfEveryWindowFitsItsBoxInEveryLanguage) {
  if (!engine::Service<engine::UiFontManager>().CanRender(engine::UiFontManager::DefaultFontName)) {
    GTEST_SKIP() << "no font file: text can only be measured by estimate";
  }
  const std::vector<UiWindowEntry> entries = UiWindowCatalog::Openable();
  ASSERT_FALSE(entries.empty());
  int checked = 0;
  for (const Column& column : Columns) {
    LanguageHelper::SetSystemLanguage(column.language);
    UiServices::ApplyLanguageFace();
    ForEachShownText(
        entries, [&](const std::string& window, const UiWindowEntry& entry, BaseUi& opened, engine::UiText& text) {
          int id = 0;
          if (!column.selectable && !text.data.empty() && StringHelper::TryParseInt(text.data, id)) {
            if (auto row = engine::Service<ConfigService>().Get<LanguageConfig>(id)) text.SetText((*row).*column.text);
          }
          if (!Shown(text)) return;
          ++checked;
          const std::string problem = Problem(text);
          EXPECT_TRUE(problem.empty()) << window << " " << PathOf(text, *opened.ContentPane(), ToString(entry.Id))
                                       << " in " << column.name << ": \"" << text.PlainText() << "\": " << problem;
        });
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(checked, 0);
}

// A word written into a layout instead of a language id stays English in every language. Only these
// marks are shown alike everywhere: the advertisement badge, the level abbreviation, the game's name.
TEST_F(WindowFitTest, NoWindowShowsAnEnglishWordInChinese) {
  const std::set<std::string> marks = {"AD", "Lv", "SIEGELINE"};
  const std::regex word("[A-Za-z]{2,}");
  LanguageHelper::SetSystemLanguage(SystemLanguage::ChineseSimplified);
  UiServices::ApplyLanguageFace();
  ForEachShownText(UiWindowCatalog::Openable(), [&](const std::string& window, const UiWindowEntry& entry,
                                                    BaseUi& opened, engine::UiText& text) {
    if (!Shown(text)) return;
    const std::string plain = text.PlainText();
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), word); it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(marks.count(it->str()) > 0)
          << window << " " << PathOf(text, *opened.ContentPane(), ToString(entry.Id)) << ": \"" << plain << "\"";
    }
  });
}

// The battle's intro banner carries every level's name and tip; the catalog opens the battle window
// with no level, so the banner is filled here with each level's texts in turn.
TEST_F(WindowFitTest, EveryLevelsIntroBannerFitsInEveryLanguage) {
  if (!engine::Service<engine::UiFontManager>().CanRender(engine::UiFontManager::DefaultFontName)) {
    GTEST_SKIP() << "no font file: text can only be measured by estimate";
  }
  auto designs =
      engine::FindService<ResourcesService>()->GetAsset<LevelConfigCategory>("LevelConfigCategory", "config");
  ASSERT_TRUE(designs);
  ASSERT_FALSE(designs->LevelConfigs.empty());
  engine::Service<UiServices>().AddPackage(UiPackageEnum::Public);
  auto* hud = dynamic_cast<UiBattleController*>(
      ui().OpenWindow(UiEnum::Panel_Battle, UiLayer::Low, UiPackageEnum::Battle, false, WindowAnimationType::None));
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->Text_IntroName, nullptr);
  ASSERT_NE(hud->Text_IntroTip, nullptr);
  for (const Column& column : Columns) {
    LanguageHelper::SetSystemLanguage(column.language);
    UiServices::ApplyLanguageFace();
    for (const LevelConfig& level : designs->LevelConfigs) {
      hud->ShowLevelIntro(level.NameText, level.TipText);
      ASSERT_TRUE(Shown(*hud->Com_LevelIntro)) << level.LevelId;
      for (auto [text, id] : {std::pair{hud->Text_IntroName, level.NameText}, {hud->Text_IntroTip, level.TipText}}) {
        if (!column.selectable) {
          if (auto row = engine::Service<ConfigService>().Get<LanguageConfig>(id)) text->SetText((*row).*column.text);
        }
        const std::string problem = Problem(*text);
        EXPECT_TRUE(problem.empty()) << "level " << level.LevelId << " " << text->name << " in " << column.name
                                     << ": \"" << text->PlainText() << "\": " << problem;
      }
    }
  }
}

}  // namespace
}  // namespace siege::test
