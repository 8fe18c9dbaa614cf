/*
 * Builds the gallery as one HTML string, appended from top to bottom: the picture in progress if
 * there is one, the coming broadcasts, the filter form and the pictures. The entries are walked
 * twice, first to collect the form's choices, then to write the pictures that pass the filter.
 * Text fields are read through EntryText, which turns a missing one into empty text, and escaped
 * on their way into the page.
 */
#include "web/GalleryPage.h"

#include <set>

namespace lumis::web {

namespace {

// The first option has an empty value, which GalleryPage takes as no restriction. The set gives
// the others sorted and without duplicates; a chosen value that is not among them marks no option.
void Options(std::string& page, const char* name, const char* any, const std::set<std::string>& values,
             const std::string& chosen) {
  page += "<label>";
  // Only the first letter is tested, so another select whose name starts with s would be labelled
  // Station too.
  page += name[0] == 's' ? "Station" : "Chart";
  page += " <select name=\"";
  page += name;
  page += "\"><option value=\"\">";
  page += any;
  page += "</option>";
  for (const std::string& v : values) {
    page += "<option";
    if (v == chosen) page += " selected";
    page += ">" + HtmlEscaped(v) + "</option>";
  }
  page += "</select></label>";
}

void LiveSection(std::string& page, const LiveView& live) {
  page += "<section id=\"live\" class=\"live\" aria-label=\"Picture in progress\">"
          "<h2>Now <span id=\"stage\" class=\"stage\">";
  page += StageName(live.Stage);
  page += "</span></h2><p class=\"facts\"><span id=\"rows\">" + std::to_string(live.Rows) +
          "</span> rows";
  page += " <span id=\"what\"></span>";
  page += " <span id=\"signal\"></span></p>"
          "<div id=\"frame\" class=\"frame\"><canvas id=\"picture\" width=\"640\" height=\"1\"></canvas></div>"
          "<noscript><p>Reload the page to see how far the picture has come.</p></noscript></section>";
}

void ScheduleSection(std::string& page, const nlohmann::json& coming) {
  page += "<section id=\"schedule\" class=\"schedule\"";
  // An empty schedule is hidden, not left out, so its section and list are in the page either way.
  if (coming.empty()) page += " hidden";
  page += "><h2>Next broadcasts</h2><ol id=\"coming\">";
  for (const auto& b : coming) {
    const std::string utc = EntryText(b, "utc");
    // The time shown is the hours and minutes at characters 11 to 15 of the ISO text; anything
    // shorter than 16 characters is shown whole. A missing in_seconds counts as 0 and so reads as
    // on the air.
    page += "<li data-utc=\"" + HtmlEscaped(utc) + "\"><span class=\"countdown\">" +
            CountdownText(b.value("in_seconds", std::int64_t{0}), b.value("open", false)) + "</span> <time>" +
            HtmlEscaped(utc.size() >= 16 ? utc.substr(11, 5) + " UTC" : utc) + "</time> <b>" +
            HtmlEscaped(EntryText(b, "station")) + "</b> " + HtmlEscaped(EntryText(b, "chart")) + "</li>";
  }
  page += "</ol></section>";
}

}  // namespace

std::string CountdownText(std::int64_t seconds, bool open) {
  if (open || seconds <= 0) return "on the air";
  if (seconds < 60) return "in " + std::to_string(seconds) + " s";
  // Rounds up, so the wait is not understated: 61 seconds give 2 min, and 3541 already give 60
  // minutes, written below as 1 h 00 min.
  const std::int64_t minutes = (seconds + 59) / 60;
  if (minutes < 60) return "in " + std::to_string(minutes) + " min";
  const std::string m = std::to_string(minutes % 60);
  return "in " + std::to_string(minutes / 60) + " h " + (m.size() < 2 ? "0" + m : m) + " min";
}

// Quotes are replaced too, since results also stand inside quoted attributes. Apply it once to a
// text: a second pass would escape the ampersands written by the first.
std::string HtmlEscaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Numbers come back as their JSON text, so a field such as quality may be stored either way; null,
// booleans, arrays and objects give empty text, like a missing field.
std::string EntryText(const nlohmann::json& entry, const char* field) {
  const auto it = entry.find(field);
  if (it == entry.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return {};
}

// The end time stands in for a missing start. Text without the ISO shape is returned as it is,
// empty if both are missing.
std::string EntryTime(const nlohmann::json& entry) {
  std::string iso = EntryText(entry, "start_utc");
  if (iso.empty()) iso = EntryText(entry, "end_utc");
  // "2027-01-04T14:06:26Z" as "2027-01-04 14:06 UTC".
  if (iso.size() < 16 || iso[10] != 'T') return iso;
  return iso.substr(0, 10) + " " + iso.substr(11, 5) + " UTC";
}

std::string GalleryPage(const nlohmann::json& entries, const GalleryFilter& filter, const std::optional<LiveView>& live,
                        const nlohmann::json& coming) {
  // Collected before the filter applies, so that choosing one station leaves the others on offer.
  std::set<std::string> stations, charts;
  for (const auto& e : entries) {
    if (const std::string s = EntryText(e, "station"); !s.empty()) stations.insert(s);
    if (const std::string c = EntryText(e, "chart"); !c.empty()) charts.insert(c);
  }
  std::string page =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>LUMIS charts</title><link rel=\"stylesheet\" href=\"/lumis.css\">"
      "<link rel=\"icon\" href=\"/lumis.svg\" type=\"image/svg+xml\">"
      "<script src=\"/lumis.js\" defer></script></head><body";
  if (live) page += " data-live=\"1\"";
  page += "><header><h1><img src=\"/lumis.svg\" alt=\"\" width=\"24\" height=\"24\">LUMIS charts</h1></header><main>";
  if (live) LiveSection(page, *live);
  ScheduleSection(page, coming);
  page += "<form class=\"filter\" method=\"get\" action=\"/\">";
  Options(page, "station", "all stations", stations, filter.Station);
  Options(page, "chart", "all charts", charts, filter.Chart);
  page += "<button type=\"submit\">Show</button></form><ul id=\"gallery\" class=\"gallery\">";
  std::size_t shown = 0;
  for (const auto& e : entries) {
    const std::string station = EntryText(e, "station"), chart = EntryText(e, "chart");
    if (!filter.Station.empty() && station != filter.Station) continue;
    if (!filter.Chart.empty() && chart != filter.Chart) continue;
    ++shown;
    const std::string url = HtmlEscaped(EntryText(e, "url"));
    const std::string file = HtmlEscaped(EntryText(e, "file"));
    std::string iso = EntryText(e, "start_utc");
    // The same fallback as in EntryTime, so that the datetime attribute and the text shown name
    // the same moment.
    if (iso.empty()) iso = EntryText(e, "end_utc");
    page += "<li class=\"picture\" data-station=\"" + HtmlEscaped(station) + "\" data-chart=\"" + HtmlEscaped(chart) +
            "\"><a class=\"open\" href=\"" + url + "\"><img src=\"" + HtmlEscaped(EntryText(e, "thumbnail_url")) +
            "\" alt=\"" + file + "\" width=\"160\" loading=\"lazy\"></a><div class=\"meta\"><p class=\"what\">";
    // Without a station the file name becomes the heading, and the chart is left out of it.
    page += station.empty() ? "<b>" + file + "</b>" : "<b>" + HtmlEscaped(station) + "</b> " + HtmlEscaped(chart);
    page += "</p><p><time datetime=\"" + HtmlEscaped(iso) + "\">" + HtmlEscaped(EntryTime(e)) + "</time></p>";
    if (const std::string q = EntryText(e, "quality"); !q.empty()) {
      page += "<p class=\"quality\">quality " + HtmlEscaped(q) + "</p>";
    }
    page += "<p><a href=\"" + url + "?download=1\" download>Download</a> <span class=\"file\">" + file +
            "</span></p></div></li>";
  }
  page += "</ul>";
  if (shown == 0) page += "<p id=\"empty\" class=\"empty\">No pictures yet.</p>";
  page += "</main></body></html>";
  return page;
}

}  // namespace lumis::web
