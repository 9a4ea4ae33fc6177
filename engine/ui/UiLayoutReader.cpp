/*
 * Turns the JSON definition of a package item into a tree of live nodes. BuildComponent creates
 * the component and fills its body; for each child, BuildChild makes the node and, for a component
 * child, starts a nested reader that calls BuildComponent again. Small typed readers check each
 * value and throw through Fail with the path of the field, so building stops at the first bad
 * value. Order matters throughout: controllers come before children, children before transitions,
 * and the overrides of an instance after the defaults of its item.
 */
#include "engine/ui/UiLayoutReader.h"

#include "engine/core/DataError.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGraph.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiList.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/UiObjectWrapper.h"
#include "engine/ui/UiProgressBar.h"
#include "engine/ui/UiText.h"

#include <set>

namespace engine {
namespace {
// A component that includes itself, directly or not, would recurse without end.
constexpr int MaxNesting = 24;

// Keys accepted on a child of any type. Being listed here only keeps a key from being reported as
// unknown; it has an effect only where a reader looks for it, as "selected" does for buttons. A
// new field needs an entry here or in KindKeys as well as the code that reads it.
const std::set<std::string>& CommonKeys() {
  static const std::set<std::string> keys = {
      "type",      "name",   "xy",    "size",         "pivot", "anchor",    "scale", "rotation", "alpha", "visible",
      "touchable", "grayed", "data",  "sortingOrder", "group", "gears",     "src",   "url",      "title", "icon",
      "selected",  "mode",   "value", "max",          "min",   "titleType", "page",  "set",      "opaque"};
  return keys;
}
// Keys accepted on one type of child, on top of the common ones. An unknown type gets the empty
// set, so {"type": "grahp", "radius": 4} is reported for its radius, before BuildChild gets as far
// as rejecting the type.
const std::set<std::string>& KindKeys(const std::string& type) {
  static const std::map<std::string, std::set<std::string>> keys = {
      {"graph", {"shape", "radius", "fill", "stroke", "strokeWidth"}},
      {"text",
       {"text", "font", "fontSize", "color", "align", "valign", "autoSize", "outline", "outlineSize", "rich",
        "singleLine", "lineSpacing", "letterSpacing", "shownAs"}},
      {"image", {"sprite", "color", "fill"}},
      {"loader", {"color", "fill"}},
      {"list", {"defaultItem", "layout", "lineGap", "virtual"}},
      {"group", {}},
      {"wrapper", {}},
      {"component", {}},
  };
  // Static because the function returns a reference, which must outlive the call.
  static const std::set<std::string> none;
  auto it = keys.find(type);
  return it == keys.end() ? none : it->second;
}

// Names are matched exactly, including case. An unknown name gives Linear with ok set to false,
// and the caller, which knows the field path, raises the error.
Ease ParseEase(const std::string& name, bool& ok) {
  static const std::map<std::string, Ease> eases = {{"Linear", Ease::Linear},   {"InQuad", Ease::InQuad},
                                                    {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
                                                    {"OutBack", Ease::OutBack}, {"InOutSine", Ease::InOutSine}};
  auto it = eases.find(name);
  ok = it != eases.end();
  return ok ? it->second : Ease::Linear;
}
}  // namespace

// Does not return, as the header declares. Callers rely on this: they use the checked value right
// after the call, and functions such as Color and PageIndex end with it instead of a return.
void UiLayoutReader::Fail(const std::string& field, const std::string& problem) const {
  throw DataError(file, 0, field, problem);
}

// Takes JSON integers and fractions alike and converts them to float; a number in quotes or a
// boolean is rejected.
float UiLayoutReader::Number(const nlohmann::json& value, const std::string& field) const {
  if (!value.is_number()) Fail(field, "a number");
  return value.get<float>();
}

bool UiLayoutReader::Bool(const nlohmann::json& value, const std::string& field) const {
  if (!value.is_boolean()) Fail(field, "true or false");
  return value.get<bool>();
}

std::string UiLayoutReader::Text(const nlohmann::json& value, const std::string& field) const {
  if (!value.is_string()) Fail(field, "a string");
  return value.get<std::string>();
}

// Each part is read with its own index in the path, so a bad y in "xy" is reported as "xy[1]".
glm::vec2 UiLayoutReader::Vec2(const nlohmann::json& value, const std::string& field) const {
  if (!value.is_array() || value.size() != 2) Fail(field, "two numbers [x, y]");
  return glm::vec2(Number(value[0], field + "[0]"), Number(value[1], field + "[1]"));
}

// Brings the value forms of a keyframe down to one list: 0.5 becomes {0.5}, a colour string
// becomes its four parts r, g, b, a, and [10, 20] becomes {10, 20}. The string case must come
// before the array check, which would reject it.
std::vector<float> UiLayoutReader::Floats(const nlohmann::json& value, const std::string& field) const {
  if (value.is_number()) return {value.get<float>()};
  if (value.is_string()) {
    const UiColor c = Color(value, field);
    return {c.r, c.g, c.b, c.a};
  }
  if (!value.is_array()) Fail(field, "a number, a colour or an array of numbers");
  std::vector<float> out;
  for (size_t i = 0; i < value.size(); ++i) out.push_back(Number(value[i], field + "[" + std::to_string(i) + "]"));
  return out;
}

// ParseUiColor knows nothing of the file or field, so its invalid_argument is caught here and
// raised again with both, keeping its message.
UiColor UiLayoutReader::Color(const nlohmann::json& value, const std::string& field) const {
  try {
    return ParseUiColor(Text(value, field));
  } catch (const std::invalid_argument& error) {
    Fail(field, error.what());
  }
}

// Reads a key that must be present, unlike the optional fields, which are tested with contains
// first. An empty field means the object is at the top, so the path is then just the key, without
// a leading dot.
std::string UiLayoutReader::String(const nlohmann::json& object, const char* key, const std::string& field) const {
  const std::string at = field.empty() ? key : field + "." + key;
  if (!object.is_object() || !object.contains(key)) Fail(at, "missing");
  return Text(object[key], at);
}

// JSON object keys are strings, so page numbers arrive as text. stoi stops at the first character
// that is not a digit: for "2x" it returns 2 with used at 1, and comparing that with the key
// length of 2 rejects it. Negative numbers fail the range test, and empty or overflowing keys make
// stoi throw. All of these end at the Fail below, which stands outside the try so that its own
// error is not swallowed.
int UiLayoutReader::PageIndex(const std::string& key, const std::string& field) const {
  try {
    size_t used = 0;
    const int page = std::stoi(key, &used);
    if (used == key.size() && page >= 0) return page;
  } catch (const std::exception&) {
  }
  Fail(field, "page keys are page numbers, not '" + key + "'");
}

// Builds a sprite from its list of shapes, kept in file order. The list is required, though it may
// be empty; in a shape, fields left out keep the defaults of UiSpriteShape except for the kind and
// the size, which are filled in here.
UiSprite UiLayoutReader::Sprite(const nlohmann::json& def, const std::string& field) const {
  UiSprite sprite;
  // Read before the shapes, because a shape without a size takes this one.
  if (def.contains("size")) sprite.Size = Vec2(def["size"], field + ".size");
  if (!def.contains("shapes") || !def["shapes"].is_array()) Fail(field + ".shapes", "an array of shapes");
  for (size_t i = 0; i < def["shapes"].size(); ++i) {
    const nlohmann::json& s = def["shapes"][i];
    const std::string at = field + ".shapes[" + std::to_string(i) + "]";
    UiSpriteShape shape;
    const std::string kind = s.contains("shape") ? Text(s["shape"], at + ".shape") : "rect";
    if (kind == "rect") {
      shape.Shape = UiShape::Rect;
    } else if (kind == "roundRect") {
      shape.Shape = UiShape::RoundRect;
    } else if (kind == "ellipse") {
      shape.Shape = UiShape::Ellipse;
    } else if (kind == "star") {
      shape.Shape = UiShape::Star;
    } else {
      Fail(at + ".shape", "rect, roundRect, ellipse or star");
    }
    if (s.contains("xy")) shape.Position = Vec2(s["xy"], at + ".xy");
    // With a sprite size of [64, 32], a shape that gives no size becomes 64 by 32, so a background
    // shape need not repeat it.
    shape.Size = s.contains("size") ? Vec2(s["size"], at + ".size") : sprite.Size;
    if (s.contains("radius")) shape.Radius = Number(s["radius"], at + ".radius");
    if (s.contains("rotation")) shape.Rotation = Number(s["rotation"], at + ".rotation");
    if (s.contains("fill")) shape.Fill = Color(s["fill"], at + ".fill");
    if (s.contains("stroke")) shape.Stroke = Color(s["stroke"], at + ".stroke");
    if (s.contains("strokeWidth")) shape.StrokeWidth = Number(s["strokeWidth"], at + ".strokeWidth");
    sprite.Shapes.push_back(shape);
  }
  return sprite;
}

// The flag relaxes two lookups in BuildChild: a component url that finds nothing, and a sprite
// that is missing. Everything else, including a src that names no component, still fails as in a
// real build. No creator is passed, so the item itself is built as one of the standard classes.
void UiLayoutReader::CheckComponent(const UiPackage& package, const UiPackage::Item& item) {
  checking = true;
  BuildComponent(package, item, nullptr);
  checking = false;
}

// Builds one component from its item, in a fixed order: create, fill the body, apply controllers,
// apply the item's own defaults, then notify the component. What a parent says about this instance
// is applied later by BuildChild, after this method has returned.
UiNodePtr UiLayoutReader::BuildComponent(const UiPackage& package, const UiPackage::Item& item,
                                         const UiObjectFactory::Creator& make) {
  const nlohmann::json& def = item.Definition;
  const std::string field = "items." + item.Name;
  // The count includes the component being built and is handed on to nested readers. Starting from
  // 0, 24 levels pass and the 25th fails, which ends a cycle with an error instead of a stack
  // overflow.
  if (++depth > MaxNesting) Fail(field, "components nest too deep (does one include itself?)");
  const std::string extension = def.contains("extension") ? Text(def["extension"], field + ".extension") : "";
  // A creator supplies a custom class. Without one, or when it returns null, the "extension" field
  // picks the class; when it does return a component, the value of that field is not checked
  // against the known names.
  std::shared_ptr<UiComponent> component = make ? make() : nullptr;
  if (!component) {
    if (extension == "button") {
      component = std::make_shared<UiButton>();
    } else if (extension == "progressBar") {
      component = std::make_shared<UiProgressBar>();
    } else if (extension.empty()) {
      component = std::make_shared<UiComponent>();
    } else {
      Fail(field + ".extension", "button or progressBar, not '" + extension + "'");
    }
  }
  // The item's name is only a starting value; a "name" on the child entry replaces it in
  // ReadCommon.
  component->name = item.Name;
  ReadComponentBody(package, *component, def, field);
  // The test is on the object rather than on the extension string, so a custom class derived from
  // UiButton gets its mode too. Any mode other than check or radio means a common button.
  if (auto* button = dynamic_cast<UiButton*>(component.get()); button != nullptr && def.contains("mode")) {
    const std::string mode = Text(def["mode"], field + ".mode");
    button->mode = mode == "check" ? UiButtonMode::Check : mode == "radio" ? UiButtonMode::Radio : UiButtonMode::Common;
  }
  // Controllers got their pages before any child existed, so they are applied once more now that
  // the children and their gears are in place.
  for (int i = 0; i < component->NumControllers(); ++i) component->ApplyController(*component->GetControllerAt(i));
  // These are the item's own defaults. If the item has the title "OK" and a parent's child entry
  // says "Buy", "OK" is set here and "Buy" replaces it later in BuildChild.
  ReadInstanceOverrides(*component, def, field);
  // Runs when children, controllers, transitions and item defaults are ready, but before the
  // parent's entry has set position, size or overrides. Code in OnConstructed must not count on
  // those.
  component->OnConstructed();
  --depth;
  return component;
}

// Controllers are read first, then children, then transitions, whose targets are looked up among
// the children and would not be found any earlier.
void UiLayoutReader::ReadComponentBody(const UiPackage& package, UiComponent& component, const nlohmann::json& def,
                                       const std::string& field) {
  if (def.contains("size")) {
    const glm::vec2 size = Vec2(def["size"], field + ".size");
    component.SetSize(size.x, size.y);
  }
  if (def.contains("opaque")) component.opaque = Bool(def["opaque"], field + ".opaque");
  if (def.contains("controllers")) {
    const auto& list = def["controllers"];
    if (!list.is_array()) Fail(field + ".controllers", "an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = field + ".controllers[" + std::to_string(i) + "]";
      std::vector<std::string> pages;
      // At least one page is required, since without pages no index could be a valid selection.
      if (!list[i].contains("pages") || !list[i]["pages"].is_array() || list[i]["pages"].empty()) {
        Fail(at + ".pages", "a non-empty array of page names");
      }
      for (const auto& page : list[i]["pages"]) pages.push_back(Text(page, at + ".pages"));
      UiController* controller = component.AddController(String(list[i], "name", at), pages);
      if (list[i].contains("selected")) {
        // Pages count from 0: with three pages, 0 to 2 are accepted and 3 fails.
        const int selected = static_cast<int>(Number(list[i]["selected"], at + ".selected"));
        if (selected < 0 || selected >= controller->PageCount()) Fail(at + ".selected", "a page index");
        controller->SetSelectedIndex(selected);
      }
    }
  }
  if (def.contains("children")) {
    const auto& list = def["children"];
    if (!list.is_array()) Fail(field + ".children", "an array");
    // Groups by name, for this component only. The raw pointers are used just during this loop,
    // while the component holds the nodes.
    std::map<std::string, UiGroup*> groups;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = field + ".children[" + std::to_string(i) + "]";
      // The path uses the position in the JSON array. It can differ from the child's index in the
      // component when an earlier entry was skipped.
      UiNodePtr child = BuildChild(package, list[i], at);
      // Null comes back only while checking, for a component whose url cannot be resolved yet.
      if (!child) continue;
      UiNode* added = component.AddChild(child);
      // By now ReadCommon has set the name. As groups are recorded while the list is walked, a
      // group must be listed before its members; if two share a name, later members join the
      // second.
      if (auto* group = dynamic_cast<UiGroup*>(added)) groups[group->name] = group;
      if (list[i].contains("group")) {
        const std::string groupName = Text(list[i]["group"], at + ".group");
        auto it = groups.find(groupName);
        if (it == groups.end()) Fail(at + ".group", "names a group listed before it: " + groupName);
        added->SetGroup(it->second);
      }
    }
  }
  ReadTransitions(component, def, field);
}

// Makes the node for one child entry by its type and reads the fields only that type has, then
// runs the shared readers over it. Returns null only for an unresolved component url while
// checking.
UiNodePtr UiLayoutReader::BuildChild(const UiPackage& package, const nlohmann::json& def, const std::string& field) {
  if (!def.is_object()) Fail(field, "an object");
  const std::string type = String(def, "type", field);
  // Done before anything is built, so that a misspelled key is an error rather than a setting that
  // silently does nothing.
  for (const auto& [key, value] : def.items()) {
    if (CommonKeys().count(key) == 0 && KindKeys(type).count(key) == 0) Fail(field + "." + key, "unknown field");
  }
  UiNodePtr node;
  if (type == "component") {
    // A src is looked up in the package being read. A url may lead to another package, and the
    // lookup then points owner at it; from there on the owner, not the current package, decides
    // the file, the creator and the inner references.
    const UiPackage* owner = &package;
    const UiPackage::Item* item = nullptr;
    std::string reference;
    if (def.contains("src")) {
      reference = Text(def["src"], field + ".src");
      item = package.GetItem(reference);
    } else if (def.contains("url")) {
      reference = Text(def["url"], field + ".url");
      item = UiPackage::GetItemByURL(reference, &owner);
      // Must come before the general check below, which would report the item as missing. A src
      // gets no such leniency, because it refers to this same package.
      if (item == nullptr && checking) return nullptr;
    } else {
      Fail(field, "a component child names its item with src or url");
    }
    if (item == nullptr || item->Type != "component") Fail(field, "no component item " + reference);
    // A separate reader is needed because its errors must name the file of the package that owns
    // the item. Depth is copied so that nesting is counted across readers and packages, and
    // checking so that the inner build is equally tolerant.
    UiLayoutReader nested(owner->File());
    nested.depth = depth;
    nested.checking = checking;
    auto creator = UiObjectFactory::FindExtension(*owner, *item);
    node = nested.BuildComponent(*owner, *item, creator);
    // Assigned after the nested build, so OnConstructed has already run without this value.
    node->resourceURL = owner->ItemURL(*item);
  } else if (type == "graph") {
    auto graph = std::make_shared<UiGraph>();
    if (def.contains("shape")) {
      const std::string shape = Text(def["shape"], field + ".shape");
      if (shape == "rect") {
        graph->shape = UiShape::Rect;
      } else if (shape == "roundRect") {
        graph->shape = UiShape::RoundRect;
      } else if (shape == "ellipse") {
        graph->shape = UiShape::Ellipse;
      } else if (shape == "star") {
        graph->shape = UiShape::Star;
      } else {
        Fail(field + ".shape", "rect, roundRect, ellipse or star");
      }
    }
    if (def.contains("radius")) graph->cornerRadius = Number(def["radius"], field + ".radius");
    // For a graph "fill" is a colour, while for an image or a loader it is a number, the fill
    // amount.
    if (def.contains("fill")) graph->fillColor = Color(def["fill"], field + ".fill");
    if (def.contains("stroke")) graph->strokeColor = Color(def["stroke"], field + ".stroke");
    if (def.contains("strokeWidth")) graph->strokeWidth = Number(def["strokeWidth"], field + ".strokeWidth");
    node = graph;
  } else if (type == "text") {
    node = std::make_shared<UiText>();
  } else if (type == "image") {
    auto image = std::make_shared<UiImage>();
    if (def.contains("sprite")) {
      const std::string sprite = Text(def["sprite"], field + ".sprite");
      // rfind with position 0 can match only at the very start, so this asks whether the text
      // begins with the url prefix. If so, the item may be in any package the url reaches;
      // otherwise the name is looked up in this one.
      const UiPackage::Item* item =
          sprite.rfind(UiPackage::UrlPrefix, 0) == 0 ? UiPackage::GetItemByURL(sprite) : package.GetItem(sprite);
      if ((item == nullptr || !item->Sprite) && !checking) Fail(field + ".sprite", "no image item " + sprite);
      // While checking, the item may be absent or have no sprite. The image is then left without
      // one, which its DrawSelf handles by drawing nothing.
      if (item != nullptr) image->SetSprite(item->Sprite);
    }
    // SetFillAmount clamps, so 1.5 is taken as 1 and is not an error.
    if (def.contains("fill")) image->SetFillAmount(Number(def["fill"], field + ".fill"));
    node = image;
  } else if (type == "loader") {
    auto loader = std::make_shared<UiLoader>();
    if (def.contains("fill")) loader->SetFillAmount(Number(def["fill"], field + ".fill"));
    node = loader;
  } else if (type == "list") {
    auto list = std::make_shared<UiList>();
    // Kept as text; whether such an item exists is not checked here.
    if (def.contains("defaultItem")) list->defaultItem = Text(def["defaultItem"], field + ".defaultItem");
    if (def.contains("lineGap")) list->lineGap = Number(def["lineGap"], field + ".lineGap");
    if (def.contains("layout")) {
      const std::string layout = Text(def["layout"], field + ".layout");
      if (layout != "column" && layout != "row") Fail(field + ".layout", "column or row");
      list->layout = layout == "row" ? UiList::Layout::Row : UiList::Layout::Column;
    }
    // There is no call for switching it off: false has the same effect as leaving the key out.
    if (def.contains("virtual") && Bool(def["virtual"], field + ".virtual")) list->SetVirtual();
    node = list;
  } else if (type == "group") {
    node = std::make_shared<UiGroup>();
  } else if (type == "wrapper") {
    node = std::make_shared<UiObjectWrapper>();
  } else {
    Fail(field + ".type", "graph, text, image, loader, list, group, wrapper or component, not '" + type + "'");
  }
  // Text settings first: the size given afterwards then lays the text out in its final box.
  ReadText(*node, def, field);
  // For a component child this runs after the nested build, so a size given here replaces the size
  // from the item.
  ReadCommon(*node, def, field);
  // Only stores the gears. They come into play when BuildComponent applies the parent's
  // controllers, after all children have been added.
  ReadGears(*node, def, field);
  // Last, so that the values for this instance replace the defaults set during the nested build.
  if (dynamic_cast<UiComponent*>(node.get()) != nullptr) ReadInstanceOverrides(*node, def, field);
  return node;
}

// Sets only the properties present in the JSON and leaves the others alone. That lets the same
// method serve new children and the "set" entries, which change a few properties of a finished
// node.
void UiLayoutReader::ReadCommon(UiNode& node, const nlohmann::json& def, const std::string& field) const {
  if (def.contains("name")) node.name = Text(def["name"], field + ".name");
  if (def.contains("size")) {
    const glm::vec2 size = Vec2(def["size"], field + ".size");
    node.SetSize(size.x, size.y);
  }
  if (def.contains("xy")) {
    const glm::vec2 xy = Vec2(def["xy"], field + ".xy");
    node.SetXY(xy.x, xy.y);
  }
  // The anchor flag is read only along with a pivot, and counts as false when absent.
  if (def.contains("pivot")) {
    const glm::vec2 pivot = Vec2(def["pivot"], field + ".pivot");
    node.SetPivot(pivot.x, pivot.y, def.contains("anchor") && Bool(def["anchor"], field + ".anchor"));
  }
  if (def.contains("scale")) {
    const glm::vec2 scale = Vec2(def["scale"], field + ".scale");
    node.SetScale(scale.x, scale.y);
  }
  if (def.contains("rotation")) node.SetRotation(Number(def["rotation"], field + ".rotation"));
  if (def.contains("alpha")) node.SetAlpha(Number(def["alpha"], field + ".alpha"));
  if (def.contains("visible")) node.SetVisible(Bool(def["visible"], field + ".visible"));
  if (def.contains("touchable")) node.SetTouchable(Bool(def["touchable"], field + ".touchable"));
  if (def.contains("grayed")) node.SetGrayed(Bool(def["grayed"], field + ".grayed"));
  if (def.contains("data")) node.data = Text(def["data"], field + ".data");
  if (def.contains("sortingOrder")) node.SetSortingOrder(static_cast<int>(Number(def["sortingOrder"], field)));
  // For a component child this replaces the value its item gave in ReadComponentBody.
  if (auto* component = dynamic_cast<UiComponent*>(&node); component != nullptr && def.contains("opaque")) {
    component->opaque = Bool(def["opaque"], field + ".opaque");
  }
  if (def.contains("color") && dynamic_cast<UiText*>(&node) == nullptr)
    node.SetColor(Color(def["color"], field + ".color"));
  // Limited to loaders because on a component child "url" names the item to build, not something
  // to show.
  if (def.contains("url") && dynamic_cast<UiLoader*>(&node) != nullptr) node.SetIcon(Text(def["url"], field + ".url"));
}

// Does nothing for other kinds of node, so callers need not test the type. The text itself is set
// last, when the font, wrapping and replacements it depends on are in place.
void UiLayoutReader::ReadText(UiNode& node, const nlohmann::json& def, const std::string& field) const {
  auto* text = dynamic_cast<UiText*>(&node);
  if (text == nullptr) return;
  // Size first, so wrapping and shrinking measure against the final box.
  if (def.contains("autoSize")) {
    const std::string mode = Text(def["autoSize"], field + ".autoSize");
    static const std::map<std::string, UiAutoSize> modes = {{"none", UiAutoSize::None},
                                                            {"both", UiAutoSize::Both},
                                                            {"height", UiAutoSize::Height},
                                                            {"shrink", UiAutoSize::Shrink}};
    auto it = modes.find(mode);
    if (it == modes.end()) Fail(field + ".autoSize", "none, both, height or shrink");
    text->SetAutoSize(it->second);
  }
  if (def.contains("font")) text->SetFont(Text(def["font"], field + ".font"));
  if (def.contains("fontSize")) text->SetFontSize(Number(def["fontSize"], field + ".fontSize"));
  if (def.contains("color")) text->SetColor(Color(def["color"], field + ".color"));
  if (def.contains("align")) {
    const std::string align = Text(def["align"], field + ".align");
    if (align != "left" && align != "center" && align != "right") Fail(field + ".align", "left, center or right");
    // The names were checked just above, so the final fallback can only mean "left". The vertical
    // case below works the same way.
    text->SetAlign(align == "center" ? UiAlign::Center : align == "right" ? UiAlign::Right : UiAlign::Left);
  }
  if (def.contains("valign")) {
    const std::string valign = Text(def["valign"], field + ".valign");
    if (valign != "top" && valign != "middle" && valign != "bottom") Fail(field + ".valign", "top, middle or bottom");
    text->SetVAlign(valign == "middle" ? UiVAlign::Middle : valign == "bottom" ? UiVAlign::Bottom : UiVAlign::Top);
  }
  if (def.contains("outline")) {
    // The width is used only together with an outline colour and is 2 when not given.
    const float width = def.contains("outlineSize") ? Number(def["outlineSize"], field + ".outlineSize") : 2.0f;
    text->SetOutline(Color(def["outline"], field + ".outline"), width);
  }
  if (def.contains("rich")) text->SetRich(Bool(def["rich"], field + ".rich"));
  if (def.contains("singleLine")) text->SetSingleLine(Bool(def["singleLine"], field + ".singleLine"));
  if (def.contains("lineSpacing")) text->SetLineSpacing(Number(def["lineSpacing"], field + ".lineSpacing"));
  if (def.contains("letterSpacing")) text->SetLetterSpacing(Number(def["letterSpacing"], field + ".letterSpacing"));
  // Handed over before the text is set, so the replacements are already known when the text
  // arrives.
  if (def.contains("shownAs")) {
    if (!def["shownAs"].is_object()) Fail(field + ".shownAs", "an object from texts to what is shown for them");
    std::map<std::string, std::string> signs;
    for (const auto& [from, to] : def["shownAs"].items()) signs[from] = Text(to, field + ".shownAs." + from);
    text->SetShownAs(std::move(signs));
  }
  if (def.contains("text")) text->SetText(Text(def["text"], field + ".text"));
}

// Used twice for a nested component: by BuildComponent with the item's definition, then by
// BuildChild with the entry in the parent. Both have the same form, and the second call wins
// wherever both give a value.
void UiLayoutReader::ReadInstanceOverrides(UiNode& node, const nlohmann::json& def, const std::string& field) const {
  auto* component = dynamic_cast<UiComponent*>(&node);
  if (component == nullptr) return;
  if (def.contains("set")) {
    if (!def["set"].is_object()) Fail(field + ".set", "an object of child paths");
    for (const auto& [path, props] : def["set"].items()) {
      // Paths are resolved in the built tree, so an override can name only children that already
      // exist; a wrong path is an error.
      UiNode* child = component->GetChildByPath(path);
      if (child == nullptr) Fail(field + ".set." + path, "no such child");
      // The same order as in BuildChild: text settings first, then the size and the other common
      // properties.
      ReadText(*child, props, field + ".set." + path);
      ReadCommon(*child, props, field + ".set." + path);
      // These fields belong to graphs alone, so ReadCommon does not know them. A "color" in the
      // same entry has already set the fill colour through SetColor, so "fill" wins if both are
      // given.
      if (auto* graph = dynamic_cast<UiGraph*>(child)) {
        if (props.contains("fill")) graph->fillColor = Color(props["fill"], field + ".set." + path + ".fill");
        if (props.contains("stroke")) graph->strokeColor = Color(props["stroke"], field + ".set." + path + ".stroke");
        if (props.contains("radius")) graph->cornerRadius = Number(props["radius"], field + ".set." + path + ".radius");
      }
    }
  }
  if (def.contains("page")) {
    if (!def["page"].is_object()) Fail(field + ".page", "an object of controller pages");
    // Pages are switched after the "set" entries are in, and the title and icon follow after that.
    for (const auto& [controllerName, page] : def["page"].items()) {
      UiController* controller = component->GetController(controllerName);
      if (controller == nullptr) Fail(field + ".page." + controllerName, "no such controller");
      controller->SetSelectedIndex(static_cast<int>(Number(page, field + ".page." + controllerName)));
    }
  }
  if (def.contains("title")) node.SetText(Text(def["title"], field + ".title"));
  if (def.contains("icon")) node.SetIcon(Text(def["icon"], field + ".icon"));
  if (auto* button = dynamic_cast<UiButton*>(&node)) {
    if (def.contains("selected")) button->SetSelected(Bool(def["selected"], field + ".selected"));
  }
  if (auto* bar = dynamic_cast<UiProgressBar*>(&node)) {
    if (def.contains("titleType")) {
      const std::string kind = Text(def["titleType"], field + ".titleType");
      static const std::map<std::string, UiProgressBar::TitleType> kinds = {
          {"percent", UiProgressBar::TitleType::Percent},
          {"valueAndMax", UiProgressBar::TitleType::ValueAndMax},
          {"value", UiProgressBar::TitleType::Value},
          {"max", UiProgressBar::TitleType::Max}};
      auto it = kinds.find(kind);
      if (it == kinds.end()) Fail(field + ".titleType", "percent, valueAndMax, value or max");
      bar->titleType = it->second;
    }
    // The limits go in before the value, so SetValue already meets the range from this entry.
    if (def.contains("min")) bar->SetMin(Number(def["min"], field + ".min"));
    if (def.contains("max")) bar->SetMax(Number(def["max"], field + ".max"));
    if (def.contains("value")) bar->SetValue(Number(def["value"], field + ".value"));
  }
}

// Reads the gears of a node. Each one names a controller and holds, for each kind of property, the
// values by page number. The controller is stored by name only and is not looked up here.
void UiLayoutReader::ReadGears(UiNode& node, const nlohmann::json& def, const std::string& field) const {
  if (!def.contains("gears")) return;
  const auto& list = def["gears"];
  if (!list.is_array()) Fail(field + ".gears", "an array");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = field + ".gears[" + std::to_string(i) + "]";
    const nlohmann::json& g = list[i];
    UiGear gear;
    gear.Controller = String(g, "controller", at);
    // Shared reader for the properties given per page. With "xy": {"0": [0, 0], "2": [50, 0]} it
    // calls read for pages 0 and 2, and page 1 gets no entry. An absent key leaves the map empty.
    // The page number is added to the path, so errors end in something like "gears[0].xy.2".
    auto pages = [&](const char* key, auto read) {
      if (!g.contains(key)) return;
      if (!g[key].is_object()) Fail(at + "." + key, "an object of pages");
      for (const auto& [page, value] : g[key].items())
        read(PageIndex(page, at + "." + key), value, at + "." + key + "." + page);
    };
    // Unlike the other properties this is a plain list of pages, where duplicates collapse in the
    // set. The gear's field is assigned only if the key is present, and an empty array assigns an
    // empty set.
    if (g.contains("visible")) {
      if (!g["visible"].is_array()) Fail(at + ".visible", "an array of page numbers");
      std::set<int> shown;
      for (const auto& page : g["visible"]) shown.insert(static_cast<int>(Number(page, at + ".visible")));
      gear.VisiblePages = shown;
    }
    pages("xy", [&](int p, const nlohmann::json& v, const std::string& f) { gear.Position[p] = Vec2(v, f); });
    pages("size", [&](int p, const nlohmann::json& v, const std::string& f) { gear.Size[p] = Vec2(v, f); });
    pages("scale", [&](int p, const nlohmann::json& v, const std::string& f) { gear.Scale[p] = Vec2(v, f); });
    pages("color", [&](int p, const nlohmann::json& v, const std::string& f) { gear.Colors[p] = Color(v, f); });
    pages("text", [&](int p, const nlohmann::json& v, const std::string& f) { gear.Texts[p] = Text(v, f); });
    pages("icon", [&](int p, const nlohmann::json& v, const std::string& f) { gear.Icons[p] = Text(v, f); });
    // A look bundles four settings for one page. Those left out keep the defaults of Look; they
    // are not taken over from another page.
    pages("look", [&](int p, const nlohmann::json& v, const std::string& f) {
      UiGear::Look look;
      if (v.contains("alpha")) look.Alpha = Number(v["alpha"], f + ".alpha");
      if (v.contains("rotation")) look.Rotation = Number(v["rotation"], f + ".rotation");
      if (v.contains("grayed")) look.Grayed = Bool(v["grayed"], f + ".grayed");
      if (v.contains("touchable")) look.Touchable = Bool(v["touchable"], f + ".touchable");
      gear.Looks[p] = look;
    });
    node.gears.push_back(std::move(gear));
  }
}

// Fills the component's transitions with their keyframes. It needs the children to be in place,
// because each target is checked against them.
void UiLayoutReader::ReadTransitions(UiComponent& component, const nlohmann::json& def,
                                     const std::string& field) const {
  if (!def.contains("transitions")) return;
  const auto& list = def["transitions"];
  if (!list.is_array()) Fail(field + ".transitions", "an array");
  static const std::map<std::string, UiTransitionProperty> properties = {{"xy", UiTransitionProperty::XY},
                                                                         {"size", UiTransitionProperty::Size},
                                                                         {"scale", UiTransitionProperty::Scale},
                                                                         {"alpha", UiTransitionProperty::Alpha},
                                                                         {"rotation", UiTransitionProperty::Rotation},
                                                                         {"visible", UiTransitionProperty::Visible},
                                                                         {"color", UiTransitionProperty::Color},
                                                                         {"pivot", UiTransitionProperty::Pivot}};
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = field + ".transitions[" + std::to_string(i) + "]";
    // The transition is added first and filled through the returned pointer, so its items are
    // stored directly in the component's own object.
    UiTransition* transition = component.AddTransition(String(list[i], "name", at));
    if (list[i].contains("ignoreTimeScale")) {
      transition->ignoreTimeScale = Bool(list[i]["ignoreTimeScale"], at + ".ignoreTimeScale");
    }
    if (!list[i].contains("items") || !list[i]["items"].is_array()) Fail(at + ".items", "an array of keyframes");
    for (size_t k = 0; k < list[i]["items"].size(); ++k) {
      const nlohmann::json& d = list[i]["items"][k];
      const std::string f = at + ".items[" + std::to_string(k) + "]";
      UiTransitionItem item;
      if (d.contains("target")) item.Target = Text(d["target"], f + ".target");
      // An empty target is accepted without a lookup. For any other, only existence is checked;
      // the item keeps the path as text, not a pointer to the child.
      if (!item.Target.empty() && component.GetChildByPath(item.Target) == nullptr)
        Fail(f + ".target", "no such child");
      auto property = properties.find(String(d, "property", f));
      if (property == properties.end())
        Fail(f + ".property", "xy, size, scale, alpha, rotation, visible, color or pivot");
      item.Property = property->second;
      if (d.contains("time")) item.Time = Number(d["time"], f + ".time");
      if (d.contains("duration")) item.Duration = Number(d["duration"], f + ".duration");
      // Tested after both reads, so it covers given values and defaults alike. Zero is allowed.
      if (item.Time < 0.0f || item.Duration < 0.0f) Fail(f, "time and duration are not negative");
      if (d.contains("ease")) {
        bool ok = false;
        item.EaseType = ParseEase(Text(d["ease"], f + ".ease"), ok);
        if (!ok) Fail(f + ".ease", "Linear, InQuad, OutQuad, InOutQuad, OutBack or InOutSine");
      }
      // The start value is required while "to" is optional and leaves item.To as it was. Both go
      // through Floats, so an alpha from 0 to 1 is stored as {0} and {1}.
      if (!d.contains("from")) Fail(f + ".from", "missing");
      item.From = Floats(d["from"], f + ".from");
      if (d.contains("to")) item.To = Floats(d["to"], f + ".to");
      if (d.contains("label")) item.Label = Text(d["label"], f + ".label");
      if (d.contains("endLabel")) item.EndLabel = Text(d["endLabel"], f + ".endLabel");
      transition->items.push_back(std::move(item));
    }
  }
}

}  // namespace engine
