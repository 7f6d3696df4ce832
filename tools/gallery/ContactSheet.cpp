/*
 * Lays finished gallery entries out for scanning, either as an HTML table or as one PNG of
 * thumbnails. Both mark an entry as bad when it has an error or at least one finding. The table
 * relies on order: entries must come state by state, with one per size in the order of the size
 * list. The PNG picks its entries by size, so there only their relative order shows. The table
 * also reads each row's state through its pointer, so the states must outlive the call.
 */
#include "ContactSheet.h"

#include <fstream>

#include <SDL.h>
#include <SDL_image.h>

namespace {

// Works character by character on the input, so the ampersands it adds are not escaped again:
// "a<b" becomes "a&lt;b".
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
    // Finding texts need the escaping even for plain node names, since their paths are joined with
    // ">" and may quote a label's words.
    for (const LayoutFinding& f : e.findings) out << "<div class=\"f\">" << escaped(describe(f)) << "</div>";
    out << "</td>";
}

}  // namespace

bool ContactSheet::write(const std::string& path, const std::vector<ScreenSize>& sizes,
                         const std::vector<ContactEntry>& entries) {
    std::ofstream out(path, std::ios::trunc);
    size_t findings = 0;
    // An error counts as one more finding, so an entry with an error and two findings adds 3.
    for (const ContactEntry& e : entries) findings += e.findings.size() + (e.error.empty() ? 0 : 1);
    // The number of states is worked out from the entries: 12 entries at 3 sizes are 4 states. The
    // max keeps an empty size list from dividing by zero.
    out << "<!doctype html><meta charset=\"utf-8\"><title>Zombie Defence screens</title>\n"
           "<style>body{font:13px sans-serif;background:#222;color:#ddd;margin:8px}"
           "table{border-collapse:collapse}td,th{padding:4px;vertical-align:top}"
           "th{text-align:left}img{width:300px;display:block}td.bad{background:#611}"
           ".f{max-width:300px;font-size:11px;color:#f99}h1{font-size:16px}</style>\n"
        << "<h1>Zombie Defence: " << entries.size() / std::max<size_t>(1, sizes.size()) << " screen states, "
        << findings << " layout findings</h1>\n<table><tr><th>state</th>";
    for (const ScreenSize& s : sizes) out << "<th>" << s.text() << "</th>";
    out << "</tr>\n";
    // Each pass takes one state's block of entries, so with 3 sizes the rows start at 0, 3 and 6,
    // and the heading comes from the block's first entry. The step is the length of sizes, which
    // must not be empty when there are entries.
    for (size_t i = 0; i < entries.size(); i += sizes.size()) {
        out << "<tr><th>" << escaped(entries[i].state->title) << "<br><small>" << escaped(entries[i].state->name)
            << "</small>";
        if (!entries[i].state->pending.empty()) out << "<br><small>pending: " << escaped(entries[i].state->pending) << "</small>";
        out << "</th>";
        // The second test lets a last row with too few entries end early.
        for (size_t k = 0; k < sizes.size() && i + k < entries.size(); ++k) cell(out, entries[i + k]);
        out << "</tr>\n";
    }
    out << "</table>\n";
    return static_cast<bool>(out);
}

bool ContactSheet::writePicture(const std::string& path, const std::string& folder, ScreenSize size,
                                const std::vector<ContactEntry>& entries, int columns, int thumbWidth) {
    std::vector<const ContactEntry*> shown;
    for (const ContactEntry& e : entries)
        if (e.size.width == size.width && e.size.height == size.height) shown.push_back(&e);
    if (shown.empty() || columns <= 0) return false;
    const int gap = 6;
    // Keeps the screen's proportions. Multiplying first matters in whole numbers: 300 * 720 / 1280
    // gives 168, while 720 / 1280 alone would be 0.
    const int thumbHeight = thumbWidth * size.height / size.width;
    // Rounds up so a part-filled row gets its space: 10 pictures in 4 columns need 3 rows.
    const int rows = (static_cast<int>(shown.size()) + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * (thumbWidth + gap) + gap,
                                                        rows * (thumbHeight + gap) + gap, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return false;
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 34, 34, 34));
    for (size_t i = 0; i < shown.size(); ++i) {
        const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        SDL_Rect cell{gap + col * (thumbWidth + gap), gap + row * (thumbHeight + gap), thumbWidth, thumbHeight};
        if (!shown[i]->findings.empty() || !shown[i]->error.empty()) {
            // The red block is painted before the thumbnail, which then covers all but a 3-pixel
            // rim. Two marked neighbours just meet in the 6-pixel gap.
            SDL_Rect mark{cell.x - 3, cell.y - 3, cell.w + 6, cell.h + 6};
            SDL_FillRect(sheet, &mark, SDL_MapRGB(sheet->format, 220, 40, 40));
        }
        SDL_Surface* picture = IMG_Load((folder + "/" + shown[i]->picture).c_str());
        // A picture that cannot be loaded leaves its cell bare, and the rest of the sheet is still
        // made.
        if (!picture) continue;
        SDL_BlitScaled(picture, nullptr, sheet, &cell);
        SDL_FreeSurface(picture);
    }
    const bool ok = IMG_SavePNG(sheet, path.c_str()) == 0;
    SDL_FreeSurface(sheet);
    return ok;
}
