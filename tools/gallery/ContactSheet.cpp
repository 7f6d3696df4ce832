#include "ContactSheet.h"

#include <fstream>

namespace {

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

void cell(std::ofstream& out, const ContactEntry& e) {
    bool clean = e.error.empty() && e.findings.empty();
    out << "<td class=\"" << (clean ? "ok" : "bad") << "\"><a href=\"" << e.picture << "\"><img src=\"" << e.picture
        << "\" loading=\"lazy\"></a>";
    if (!e.error.empty()) out << "<div class=\"f\">" << escaped(e.error) << "</div>";
    for (const LayoutFinding& f : e.findings) out << "<div class=\"f\">" << escaped(describe(f)) << "</div>";
    out << "</td>";
}

}  // namespace

bool ContactSheet::write(const std::string& path, const std::vector<ScreenSize>& sizes,
                         const std::vector<ContactEntry>& entries) {
    std::ofstream out(path, std::ios::trunc);
    size_t findings = 0;
    for (const ContactEntry& e : entries) findings += e.findings.size() + (e.error.empty() ? 0 : 1);
    out << "<!doctype html><meta charset=\"utf-8\"><title>Zombie Defence screens</title>\n"
           "<style>body{font:13px sans-serif;background:#222;color:#ddd;margin:8px}"
           "table{border-collapse:collapse}td,th{padding:4px;vertical-align:top}"
           "th{text-align:left}img{width:300px;display:block}td.bad{background:#611}"
           ".f{max-width:300px;font-size:11px;color:#f99}h1{font-size:16px}</style>\n"
        << "<h1>Zombie Defence: " << entries.size() / std::max<size_t>(1, sizes.size()) << " screen states, "
        << findings << " layout findings</h1>\n<table><tr><th>state</th>";
    for (const ScreenSize& s : sizes) out << "<th>" << s.text() << "</th>";
    out << "</tr>\n";
    for (size_t i = 0; i < entries.size(); i += sizes.size()) {
        out << "<tr><th>" << escaped(entries[i].state->title) << "<br><small>" << escaped(entries[i].state->name)
            << "</small></th>";
        for (size_t k = 0; k < sizes.size() && i + k < entries.size(); ++k) cell(out, entries[i + k]);
        out << "</tr>\n";
    }
    out << "</table>\n";
    return static_cast<bool>(out);
}
