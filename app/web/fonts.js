// The CJK face a language reads, one file each (scripts/web.d/subset_fonts.py):
// Japanese, Korean and Traditional Chinese their own, Simplified Chinese and
// every other language the Simplified face, as the desktop picks them. The
// page fetches it before the game starts; the service worker keeps it.
function siegelineFontFile(language) {
  var lower = String(language || "en").toLowerCase();
  var parts = lower.split(/[-_]/);
  var tag = "zh-Hans";
  if (parts[0] === "ja") tag = "ja";
  if (parts[0] === "ko") tag = "ko";
  // Chinese is told apart by script or region: Hant, Taiwan, Hong Kong and Macau read traditional characters.
  if (parts[0] === "zh" && !/hans/.test(lower) && (/hant/.test(lower) || /^(tw|hk|mo)/.test(parts[1] || ""))) {
    tag = "zh-Hant";
  }
  return "fonts/NotoSansCJK-Bold-" + tag + ".otf";
}
