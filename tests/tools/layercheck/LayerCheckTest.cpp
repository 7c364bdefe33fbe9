/*
 * Tests a checker that reads the allowed order of client folders from Markdown tables and reports
 * includes and CMake links that break it. The parser tests feed text straight to the parse
 * functions, while the fixture tests write a small source tree under /tmp, run the tree check on
 * it and compare the violations found. Both fixtures start from a tree with no violations, so
 * whatever a test adds accounts for the whole result, down to the number of reports. One test runs
 * the built program instead, and there the tables come from the tree on disk and not from the
 * string constants.
 */
#include "tools/layercheck/LayerCheck.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using layercheck::Violation;

namespace {

// The last column names folders in backticks on purpose: were it read as folders, client/shell
// would already be listed in row 2 and then again in row 3. Row 2 also puts two folders on one
// layer, and the text and heading after the table show where reading has to stop.
const char kTables[] = "# Architecture\n\n### Client layers\n\nSome words.\n\n"
                       "| layer | folders | what they hold |\n"
                       "| --- | --- | --- |\n"
                       "| 1 | `client/comm` | packets |\n"
                       "| 2 | `client/session`, `client/refdata` | state; not `client/shell` |\n"
                       "| 3 | `client/shell` | the program (`client/shell/app`) |\n"
                       "\nText after the table.\n\n## Performance\n";

// A small client tree in a temporary folder: comm (1), session and refdata
// (2), shell (3), every use going down.
class LayerTree : public ::testing::Test
{
protected:
    // Builds nine files that count as checked: three in comm, three in session, one in refdata and
    // two in shell. DownwardUsesPass and the program test both depend on that number, so a source
    // or CMakeLists.txt added here changes their expectations.
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/korvane-layers-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        Write(layercheck::kTablesFile, kTables);
        // Lies directly in client and so belongs to no area; it is not among the nine counted
        // files.
        Write("client/CMakeLists.txt", "foreach(area comm session refdata shell)\nendforeach()\n");
        Write("client/comm/Packet.h", "#pragma once\n#include <string>\n");
        Write("client/comm/Packet.cpp", "#include \"client/comm/Packet.h\"\n\nint x;\n");
        Write("client/comm/CMakeLists.txt", "add_library(korvane_comm STATIC Packet.cpp)\n"
                                            "target_link_libraries(korvane_comm PUBLIC framework)\n");
        // The last line is a commented-out include of a higher layer. The tree only passes if the
        // checker ignores it, and the angle-bracket include has to be accepted as a downward use.
        Write("client/session/Session.cpp", "#include \"client/session/Session.h\"\n"
                                            "#include <client/comm/Packet.h>\n"
                                            "// #include \"client/shell/Main.h\" once lived here\n");
        Write("client/session/Session.h", "#pragma once\n");
        // korvane_shell appears twice where it is no link: in a comment inside the call, and in a
        // set() after the call has closed. Reading either one as a link would make session (2) use
        // shell (3) and fail the tests that expect this tree to pass.
        Write("client/session/CMakeLists.txt", "target_link_libraries(korvane_session PUBLIC\n"
                                               "    korvane_comm # not korvane_shell\n"
                                               "    korvane_session_extra)\n"
                                               "set(LATER korvane_shell)\n");
        // Has blanks between the hash and the word include, a spelling the preprocessor accepts
        // too.
        Write("client/refdata/Codes.hpp", "#  include \"client/comm/Packet.h\"\n");
        Write("client/shell/Main.cpp", "#include \"client/session/Session.h\"\n#include \"client/refdata/Codes.hpp\"\n");
        Write("client/shell/app/CMakeLists.txt", "target_link_libraries(korvane PRIVATE korvane_shell korvane_session)\n");
        // Its include stays within shell and could never be a violation, so only the file count
        // shows whether a .txt file was read.
        Write("client/shell/app/notes.txt", "#include \"client/shell/nothing.h\"\n");
    }

    void TearDown() override { fs::remove_all(m_root); }

    // Creates the parent folders and replaces a file that already exists, which is how tests swap
    // one fixture file for another. The stream is a temporary, closed at the end of the statement,
    // so the text is on disk before a check runs. Binary mode keeps the line ends as given.
    void Write(const std::string& rel, const std::string& text)
    {
        const fs::path path = fs::path(m_root) / rel;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Parses the kTables constant and not the copy in the tree, so rewriting the tables file on
    // disk does not affect this check. EXPECT is used because the ASSERT macros return without a
    // value and only work in void functions.
    std::vector<Violation> Check(int* files = nullptr)
    {
        layercheck::LayerTable table;
        std::string error;
        EXPECT_EQ(layercheck::ParseLayerTable(kTables, table, error), 0) << error;
        return layercheck::CheckTree(m_root, table, files);
    }

    std::string m_root;
};

// Gives one described violation per line and an empty string for none, so comparing with "" both
// checks for no violations and prints the unexpected ones on failure.
std::string Lines(const std::vector<Violation>& vs)
{
    std::string out;
    for (const auto& v : vs)
        out += layercheck::Describe(v) + "\n";
    return out;
}

} // namespace

TEST(LayerTable, ReadsRowsWithSeveralFolders)
{
    layercheck::LayerTable table;
    std::string error;
    ASSERT_EQ(layercheck::ParseLayerTable(kTables, table, error), 0) << error;
    // The area names come without their "client/" prefix, and both folders of row 2 carry the
    // number 2.
    const layercheck::LayerTable expected = {{"comm", 1}, {"session", 2}, {"refdata", 2}, {"shell", 3}};
    EXPECT_EQ(table, expected);
}

TEST(LayerTable, RefusesMissingOrBrokenTables)
{
    const std::string header = "### Client layers\n| layer | folders | what they hold |\n| --- | --- | --- |\n";
    // inError is only a part of the message, so the wording around it may change without breaking
    // the case.
    struct Case
    {
        std::string readme;
        std::string inError;
    } cases[] = {
        {"# Korvane\n| layer | folders | what they hold |\n| --- | --- | --- |\n| 1 | `client/comm` | x |\n",
         "docs/architecture.md has no \"Client layers\" section"},
        {"### Client layers\nNo table here.\n## Next\n| layer | folders | what they hold |\n", "no table"},
        {"### Client layers\n| layer | folders |\n| --- | --- |\n| 1 | `client/comm` |\n", "no table"},
        {"### Client layers\n| layer | folders | what they hold |\n| 1 | `client/comm` | x |\n", "line 3: "},
        {header + "\nAfter.\n", "no rows"},
        {header + "| one | `client/comm` | x |\n", "line 4: layer \"one\""},
        {header + "| 0 | `client/comm` | x |\n", "layer \"0\""},
        {header + "| 1 | client/comm | x |\n", "\"client/comm\" is not a folder"},
        {header + "| 1 | `client/shell/app` | x |\n", "`client/shell/app`"},
        {header + "| 1 | `client/comm` | x |\n| 2 | `client/ui`, `client/comm` | y |\n", "client/comm is listed twice"},
        {header + "| 1 | | x |\n", "line 4: "},
    };
    for (const Case& c : cases) {
        layercheck::LayerTable table;
        std::string error;
        EXPECT_EQ(layercheck::ParseLayerTable(c.readme, table, error), -1) << c.readme;
        EXPECT_NE(error.find(c.inError), std::string::npos) << c.readme << "\nerror: " << error;
        // The folder listed twice is the telling case: its first row is valid, yet nothing of it
        // may be left in the table after the failure.
        EXPECT_TRUE(table.empty()) << c.readme;
    }
}

TEST(LayerTable, SectionOfAnyLevelKeepsTheOrderUnderItsSubHeadings)
{
    const std::string layers = "| layer | folders | what they hold |\n| --- | --- | --- |\n| 1 | `client/otc` | x |\n";
    const std::string order = "| area | sub-folders, bottom up |\n| --- | --- |\n| `client/otc` | `api` → `page` |\n";
    layercheck::LayerTable table;
    layercheck::SubFolderOrders orders;
    std::string error;

    // The section heading is level 2 and "### Inside an area" is level 3, so the order table below
    // it still belongs to the section. "## Services" is level 2 again and ends it.
    const std::string nested = "# Architecture\n\n## Client layers\n\n" + layers + "\n### Inside an area\n\n" + order
                               + "\n## Services\n";
    ASSERT_EQ(layercheck::ParseLayerTable(nested, table, error), 0) << error;
    EXPECT_EQ(table, (layercheck::LayerTable{{"otc", 1}}));
    ASSERT_EQ(layercheck::ParseSubFolderOrders(nested, orders, error), 0) << error;
    // Steps are numbered from 1, left to right: `api` → `page` gives api 1 and page 2.
    EXPECT_EQ(orders["otc"], (std::map<std::string, int>{{"api", 1}, {"page", 2}}));

    // An order table after the next heading of the section's level is another section's.
    const std::string after = "## Client layers\n" + layers + "\n## Services\n" + order;
    // orders still holds otc from the parse above, so finding it empty afterwards also shows that
    // a successful parse replaces old content.
    ASSERT_EQ(layercheck::ParseSubFolderOrders(after, orders, error), 0) << error;
    EXPECT_TRUE(orders.empty());

    // None of these is the section's heading: the first lacks the blank after the hash, the second
    // has a longer title and the third has no hash at all.
    for (const std::string heading : {"#Client layers", "## Client layers of old", "Client layers"}) {
        EXPECT_EQ(layercheck::ParseLayerTable(heading + "\n" + layers, table, error), -1) << heading;
        EXPECT_NE(error.find("no \"Client layers\" section"), std::string::npos) << heading << ": " << error;
    }
}

TEST_F(LayerTree, DownwardUsesPass)
{
    int files = 0;
    EXPECT_EQ(Lines(Check(&files)), "");
    EXPECT_EQ(files, 9); // sources and CMakeLists.txt below the areas; not notes.txt or client/CMakeLists.txt
}

TEST_F(LayerTree, UpwardIncludeIsReportedWithFileLineAndBothLayers)
{
    Write("client/comm/Packet.cpp", "#include \"client/comm/Packet.h\"\n\n#include \"client/session/Session.h\"\n");
    const auto vs = Check();
    ASSERT_EQ(vs.size(), 1u) << Lines(vs);
    const Violation& v = vs[0];
    EXPECT_EQ(v.kind, Violation::Include);
    EXPECT_EQ(v.file, "client/comm/Packet.cpp");
    EXPECT_EQ(v.line, 3);
    // The text keeps the quotes or angle brackets of the include, and the description repeats them
    // as written.
    EXPECT_EQ(v.text, "\"client/session/Session.h\"");
    EXPECT_EQ(v.fromArea, "comm");
    EXPECT_EQ(v.fromLayer, 1);
    EXPECT_EQ(v.toArea, "session");
    EXPECT_EQ(v.toLayer, 2);
    EXPECT_EQ(layercheck::Describe(v), "client/comm/Packet.cpp:3: includes \"client/session/Session.h\": "
                                       "comm (layer 1) may not use session (layer 2)");
}

// Using an area of the same layer is a violation just like using a higher one: session and refdata
// are both 2. A folder the table lacks is reported with layer 0. App.h and Thing.h are never
// created, so the include's path alone decides and the target need not exist.
TEST_F(LayerTree, IncludesSidewaysUpOrOfUnlistedFoldersFail)
{
    struct Case
    {
        std::string file;
        std::string line;
        std::string toArea;
        int toLayer;
    } cases[] = {
        {"client/session/Sideways.cpp", "#include \"client/refdata/Codes.hpp\"", "refdata", 2},
        {"client/refdata/deep/Up.h", "# include <client/shell/Main.h>", "shell", 3},
        {"client/comm/Up.hpp", "\t#include \"client/shell/app/App.h\" // the program", "shell", 3},
        {"client/shell/Unlisted.cpp", "#include \"client/misc/Thing.h\"", "misc", 0},
    };
    for (const Case& c : cases) {
        Write(c.file, "#pragma once\n" + c.line + "\n");
        const auto vs = Check();
        ASSERT_EQ(vs.size(), 1u) << c.line << "\n" << Lines(vs);
        EXPECT_EQ(vs[0].kind, Violation::Include);
        EXPECT_EQ(vs[0].file, c.file);
        EXPECT_EQ(vs[0].line, 2);
        EXPECT_EQ(vs[0].toArea, c.toArea);
        EXPECT_EQ(vs[0].toLayer, c.toLayer);
        // Removed again so that the next case also finds exactly one violation.
        fs::remove(fs::path(m_root) / c.file);
    }
}

TEST_F(LayerTree, CMakeLinksUpOrSidewaysAndMultiplicityFail)
{
    Write("client/session/CMakeLists.txt", "# target_link_libraries(korvane_session korvane_shell)\n"
                                           "Target_Link_Libraries(korvane_session PUBLIC\n"
                                           "    korvane_comm $<$<CONFIG:Debug>:korvane_refdata>\n"
                                           "    \"korvane_shell\")\n"
                                           "set_target_properties(korvane_session PROPERTIES\n"
                                           "    LINK_INTERFACE_MULTIPLICITY 3)\n");
    // A nested folder counts as its area, so comm/sub is held to layer 1. Linking korvane_comm
    // stays within the area and only korvane_shell is reported.
    Write("client/comm/sub/CMakeLists.txt", "target_link_libraries(korvane_comm_sub PRIVATE korvane_comm korvane_shell)\n");
    const auto vs = Check();
    ASSERT_EQ(vs.size(), 4u) << Lines(vs);
    // The comm file comes before the session file although it was written later; the indexes below
    // rely on that order of the reports.
    EXPECT_EQ(layercheck::Describe(vs[0]), "client/comm/sub/CMakeLists.txt:1: links korvane_shell: "
                                           "comm (layer 1) may not use shell (layer 3)");
    EXPECT_EQ(vs[1].kind, Violation::Link);
    EXPECT_EQ(vs[1].line, 3);
    EXPECT_EQ(vs[1].text, "korvane_refdata");
    EXPECT_EQ(vs[1].toLayer, 2);
    EXPECT_EQ(vs[2].kind, Violation::Link);
    EXPECT_EQ(vs[2].line, 4);
    EXPECT_EQ(vs[2].toArea, "shell");
    EXPECT_EQ(vs[3].kind, Violation::Multiplicity);
    EXPECT_EQ(vs[3].file, "client/session/CMakeLists.txt");
    EXPECT_EQ(vs[3].line, 6);
}

TEST_F(LayerTree, FolderNotInTableIsReportedOnce)
{
    // Two files in the unlisted folder still give one report, which names the folder. The include
    // of shell in B.h adds none, as misc has no layer to compare with.
    Write("client/misc/A.cpp", "#include \"client/comm/Packet.h\"\n");
    Write("client/misc/B.h", "#include \"client/shell/Main.h\"\n");
    const auto vs = Check();
    ASSERT_EQ(vs.size(), 1u) << Lines(vs);
    EXPECT_EQ(vs[0].kind, Violation::UnknownFolder);
    EXPECT_EQ(vs[0].file, "client/misc");
    EXPECT_EQ(layercheck::Describe(vs[0]), "client/misc: folder client/misc is not in the client layers table of docs/architecture.md");
}

// Exit status 0 means no violation, 1 means violations were printed and 2 means the tables could
// not be read or understood.
TEST_F(LayerTree, ProgramExitsZeroOneOrTwo)
{
    // The program gets a minute (timeout(1)), then ends with status 124.
    const auto run = [this](std::string& out) {
        // Error output is merged into the pipe, so out holds everything the program prints,
        // whichever stream it uses.
        FILE* p = popen(("timeout 60 " + std::string(KORVANE_BIN_DIR) + "/layercheck " + m_root + " 2>&1").c_str(), "r");
        out.clear();
        char buf[256];
        // fgets returns at most 255 characters at a time; appending the pieces puts longer lines
        // together again.
        while (fgets(buf, sizeof buf, p))
            out += buf;
        // pclose returns a wait status and not the exit code, so the code has to be extracted from
        // it.
        return WEXITSTATUS(pclose(p));
    };
    std::string out;
    EXPECT_EQ(run(out), 0);
    EXPECT_EQ(out, "layercheck: 9 files, no upward use\n");

    Write("client/comm/Up.h", "#include \"client/shell/Main.h\"\n");
    EXPECT_EQ(run(out), 1);
    EXPECT_NE(out.find("client/comm/Up.h:1: includes \"client/shell/Main.h\": comm (layer 1) may not use shell (layer 3)\n"),
              std::string::npos)
        << out;

    // From here on the tables file itself is at fault: first it is readable but lacks the section,
    // then it is gone. Both end with status 2, and only the message tells them apart.
    Write(layercheck::kTablesFile, "# Architecture\n");
    EXPECT_EQ(run(out), 2);
    EXPECT_NE(out.find("Client layers"), std::string::npos) << out;
    fs::remove(fs::path(m_root) / layercheck::kTablesFile);
    EXPECT_EQ(run(out), 2);
    EXPECT_NE(out.find("cannot read"), std::string::npos) << out;
}

namespace {

// Holds the layer table and the sub-folder order in one section, so the same text serves both
// parsers. Within a cell an arrow starts the next step and a comma keeps folders on the same one,
// which puts flows and registration both on step 3.
const char kOrderedTables[] = "### Client layers\n\n"
                              "| layer | folders | what they hold |\n"
                              "| --- | --- | --- |\n"
                              "| 1 | `client/comm` | packets |\n"
                              "| 2 | `client/otc` | a business area |\n"
                              "\nSub-folders, bottom up:\n\n"
                              "| area | sub-folders, bottom up |\n"
                              "| --- | --- |\n"
                              "| `client/otc` | `api` → `refdata` → `flows`, `registration` → `page` |\n"
                              "\n## Performance\n";

// An area whose sub-folders are ordered: api (1), refdata (2), flows and
// registration (3), page (4), the installer in the area's own folder above.
class OrderedArea : public LayerTree
{
protected:
    // The base has to run first, because it creates the temporary folder Write puts files into.
    // Its files stay in the tree and are checked along with the otc ones.
    void SetUp() override
    {
        LayerTree::SetUp();
        Write("client/otc/CMakeLists.txt", "target_link_libraries(korvane_otc PUBLIC korvane_comm)\n");
        Write("client/otc/api/Api.h", "#pragma once\n#include \"client/comm/Packet.h\"\n");
        Write("client/otc/refdata/Ref.h", "#pragma once\n#include \"client/otc/api/Api.h\"\n");
        Write("client/otc/flows/Flow.cpp", "#include \"client/otc/flows/Flow.h\"\n#include \"client/otc/refdata/Ref.h\"\n");
        Write("client/otc/flows/Flow.h", "#pragma once\n");
        Write("client/otc/registration/Reg.h", "#pragma once\n#include \"client/otc/api/Api.h\"\n");
        Write("client/otc/page/Page.cpp", "#include \"client/otc/flows/Flow.h\"\n#include <client/otc/registration/Reg.h>\n");
        // Lies directly in client/otc, which ranks one step above the last listed one, here 5, so
        // it may include page (4).
        Write("client/otc/OtcInstaller.cpp", "#include \"client/otc/OtcInstaller.h\"\n#include \"client/otc/page/Page.h\"\n");
    }

    // Like Check, but with the sub-folder orders passed as well, so includes within otc are
    // compared by step.
    std::vector<Violation> CheckOrdered()
    {
        layercheck::LayerTable table;
        layercheck::SubFolderOrders orders;
        std::string error;
        EXPECT_EQ(layercheck::ParseLayerTable(kOrderedTables, table, error), 0) << error;
        EXPECT_EQ(layercheck::ParseSubFolderOrders(kOrderedTables, orders, error), 0) << error;
        // kOrderedTables lists only comm and otc, while the base tree also has these three areas.
        // Without the entries each would be reported as an unknown folder.
        table.emplace("session", 2);
        table.emplace("refdata", 2);
        table.emplace("shell", 3);
        return layercheck::CheckTree(m_root, table, nullptr, &orders);
    }
};

} // namespace

TEST(SubFolderOrders, ReadsStepsAndRefusesMalformedRows)
{
    layercheck::SubFolderOrders orders;
    std::string error;
    ASSERT_EQ(layercheck::ParseSubFolderOrders(kOrderedTables, orders, error), 0) << error;
    const std::map<std::string, int> otc = {{"api", 1}, {"refdata", 2}, {"flows", 3}, {"registration", 3}, {"page", 4}};
    ASSERT_EQ(orders.size(), 1u);
    // Four steps hold five folders, since flows and registration share the third.
    EXPECT_EQ(orders["otc"], otc);
    // Tables without the order table order nothing.
    EXPECT_EQ(layercheck::ParseSubFolderOrders(kTables, orders, error), 0);
    // orders was filled by the parse above, so this shows that tables without an order clear it
    // and still count as success.
    EXPECT_TRUE(orders.empty());

    const std::string head = "### Client layers\n| area | sub-folders, bottom up |\n| --- | --- |\n";
    const struct
    {
        std::string rows;
        std::string inError;
    } cases[] = {
        {"| client/otc | `api` |\n", "`client/<area>`"},
        {"| `client/otc` | `api` → |\n", "step 2 of client/otc has no sub-folder"},
        {"| `client/otc` | `api` → `api/x` |\n", "\"`api/x`\" is not a sub-folder"},
        {"| `client/otc` | `api`, `page` → `api` |\n", "sub-folder api of client/otc is listed twice"},
        {"| `client/otc` | `api` |\n| `client/otc` | `page` |\n", "line 5: area client/otc is ordered twice"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layercheck::ParseSubFolderOrders(head + c.rows, orders, error), -1) << c.rows;
        EXPECT_NE(error.find(c.inError), std::string::npos) << c.rows << "\nerror: " << error;
        // Holds even where an earlier row was valid, as in the last case, so a caller never gets
        // half an order.
        EXPECT_TRUE(orders.empty());
    }
    // The row follows the header directly, which is refused even though the row itself is well
    // formed.
    EXPECT_EQ(layercheck::ParseSubFolderOrders("### Client layers\n| area | sub-folders, bottom up |\n| `client/otc` | "
                                               "`api` |\n",
                                               orders, error),
              -1);
    EXPECT_NE(error.find("no separator row"), std::string::npos) << error;
}

TEST_F(OrderedArea, IncludesOfEarlierStepsPassAndOthersFail)
{
    // The plain fixture has to pass first; otherwise the single violations expected below could
    // not be put down to the added files.
    EXPECT_EQ(Lines(CheckOrdered()), "");
    // The cases are a higher step, the same step, the area's own folder (one above the last step,
    // so 5) and a sub-folder without a step. page/deep counts as page, and the last case has its
    // own wording because there is no step number to give.
    struct Case
    {
        std::string file;
        std::string include;
        std::string expected;
    } cases[] = {
        {"client/otc/api/Up.cpp", "\"client/otc/page/Page.h\"",
         "client/otc/api/Up.cpp:2: includes \"client/otc/page/Page.h\": otc/api (step 1) may not use otc/page (step 4)"},
        {"client/otc/flows/Side.cpp", "<client/otc/registration/Reg.h>",
         "client/otc/flows/Side.cpp:2: includes <client/otc/registration/Reg.h>: otc/flows (step 3) may not use "
         "otc/registration (step 3)"},
        {"client/otc/page/deep/Installer.cpp", "\"client/otc/OtcInstaller.h\"",
         "client/otc/page/deep/Installer.cpp:2: includes \"client/otc/OtcInstaller.h\": otc/page (step 4) may not use "
         "otc (step 5)"},
        {"client/otc/refdata/Unlisted.cpp", "\"client/otc/misc/Thing.h\"",
         "client/otc/refdata/Unlisted.cpp:2: includes \"client/otc/misc/Thing.h\": client/otc/misc is not in the "
         "sub-folder order of docs/architecture.md"},
    };
    for (const Case& c : cases) {
        Write(c.file, "#pragma once\n#include " + c.include + "\n");
        const auto vs = CheckOrdered();
        ASSERT_EQ(vs.size(), 1u) << c.file << "\n" << Lines(vs);
        // A breach between sub-folders has its own kind, separate from Include, which stands for a
        // breach between areas.
        EXPECT_EQ(vs[0].kind, Violation::SubInclude);
        EXPECT_EQ(layercheck::Describe(vs[0]), c.expected);
        fs::remove(fs::path(m_root) / c.file);
    }
}

TEST_F(OrderedArea, UnlistedSubFolderIsReportedOnceAndStillHeldToTheLayers)
{
    // The include of page is not reported, since misc has no step to compare. The include of shell
    // is, because the file still belongs to otc (layer 2) and shell is 3.
    Write("client/otc/misc/A.cpp", "#include \"client/otc/page/Page.h\"\n#include \"client/shell/Main.h\"\n");
    Write("client/otc/misc/B.h", "#pragma once\n");
    const auto vs = CheckOrdered();
    ASSERT_EQ(vs.size(), 2u) << Lines(vs);
    EXPECT_EQ(layercheck::Describe(vs[0]),
              "client/otc/misc: folder client/otc/misc is not in the sub-folder order of client/otc in "
              "docs/architecture.md");
    EXPECT_EQ(vs[1].kind, Violation::Include);
    EXPECT_EQ(vs[1].toArea, "shell");
}
