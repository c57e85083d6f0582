#include "launcher/demo_menu.h"
#include "shell/option_table.h"
#include <vector>

namespace qm {
namespace {

// The option arrays the menu shows, in its order. Their members' captions and explanations are
// the main menu's options and tips, but for the differences below; the arrays taking no click
// explain nothing whatever the main menu's tips say.
struct DemoArray {
    int tab;
    int subTab;
    const char* array;
    int members;       // indexes 0 to members - 1
    const char* module; // the two letters that lead the members' video topics
    bool explains;
};

constexpr DemoArray kDemoArrays[] = {
    {0, 0, "OPTQEPAL", 10, "AL", true},  {0, 1, "OPTQEPLU", 11, "LU", true},  {1, -1, "OPTQEPAt", 8, "AT", true},
    {2, -1, "OPTQEPbk", 9, "BK", true},  {3, -1, "OPTQEPdt", 8, "DT", true},  {4, -1, "OPTQEPBL", 12, "BL", true},
    {5, -1, "optqeprc", 8, "PR", true},  {7, -1, "OPTQEPSP", 6, "SP", false}, {8, 0, "OPTQEPDB", 7, "DB", true},
    {8, 1, "OPTQEPER", 9, "EE", true},   {8, 2, "OPTQEPPR", 11, "PR", true},  {9, 0, "OPTQEPSC", 10, "SC", false},
    {9, 1, "OPTQEPSL", 8, "SL", false},  {9, 2, "OPTQEPST", 7, "ST", false},  {10, -1, "OPTQEPUT", 8, "UT", true},
    {11, -1, "OPTQEPWP", 6, "WP", true},
};

// Captions this menu spells otherwise than the main menu.
struct DemoCaption {
    const char* array;
    int index;
    const char* caption;
};

constexpr DemoCaption kOwnCaptions[] = {
    {"OPTQEPAt", 2, "EA - Enter/edit Attendance data"},
    {"OPTQEPER", 3, "EE - Effort/Conduct"},
    {"OPTQEPSC", 0, "EC - Enter/edit Course List"},
    {"OPTQEPSC", 1, "PC - Print Course list"},
    {"OPTQEPUT", 4, "TR -  Transfer courses"},
    {"OPTQEPWP", 3, "VF - View codes + Files"},
};

// A member's video is the module's letters and its own two ("ALEA", button "SSCALEA"), but for these.
struct DemoVideo {
    const char* array;
    int index;
    const char* button;
    const char* topic; // nullptr: the button does nothing
};

constexpr DemoVideo kOwnVideos[] = {
    {"OPTQEPLU", 2, "CCSLUCZ", "LUCZ"},
    {"OPTQEPbk", 2, "SSCBKPD", "ATPD"},
    {"OPTQEPbk", 5, "SSCBKPB", "ATPD"},
    {"OPTQEPPR", 0, "SSPPRPR", "PRPR"},
    {"OPTQEPWP", 3, "SSPWPVF", nullptr},
};

template <class Row, size_t N>
const Row* ownRow(const Row (&rows)[N], const char* array, int index) {
    for (const Row& r : rows)
        if (r.index == index && qstrcmp(r.array, array) == 0)
            return &r;
    return nullptr;
}

std::vector<DemoOption> buildDemoOptions() {
    std::vector<DemoOption> out;
    for (const DemoArray& a : kDemoArrays) {
        for (int i = 0; i < a.members; ++i) {
            DemoOption o{a.tab, a.subTab, QLatin1String(a.array), i, {}, {}, {}, {}};
            const MenuOption* m = findMenuOption(o.array, i, a.tab);
            if (m)
                o.caption = QLatin1String(m->caption);
            if (const DemoCaption* c = ownRow(kOwnCaptions, a.array, i))
                o.caption = QLatin1String(c->caption);
            if (a.explains && m && m->tip)
                o.explanation = QString::fromLatin1(m->tip);
            o.videoTopic = QLatin1String(a.module) + o.caption.left(2);
            o.videoButton = QStringLiteral("SSC") + o.videoTopic;
            if (const DemoVideo* v = ownRow(kOwnVideos, a.array, i)) {
                o.videoButton = QLatin1String(v->button);
                o.videoTopic = v->topic ? QLatin1String(v->topic) : QString();
            }
            out.push_back(o);
        }
    }
    return out;
}

} // namespace

std::span<const DemoOption> demoMenuOptions() {
    static const std::vector<DemoOption> options = buildDemoOptions();
    return options;
}

} // namespace qm
