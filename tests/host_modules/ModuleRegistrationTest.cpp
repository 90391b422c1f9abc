/*
 * A global test environment registers the modules of a test bundle once, before the interpreter
 * starts, and keeps the resulting table of built-in modules and the text written to standard error
 * in one shared record. The tests then compare that record with the expected names, order and
 * message, import modules through the running interpreter, and check the tables that tie library
 * names to built-in names. The order in SetUp matters: the bundle path comes first, then
 * registration, then the start of Python, since built-in modules have to be in the table before
 * the interpreter is initialised.
 */
#include "PythonResult.h"
#include "Main/BandHandle.h"
#include "Main/BuiltinModule.h"
#include "Main/ModuleTables.h"
#include "Platform/Foundation/Bundle.h"

#include <QFile>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Registration {
    std::vector<std::string> names; // the interpreter's table of built-in modules, in order
    QString standardError;          // what the registration wrote to standard error
};

// The record is created on first use and lives until the program ends, so SetUp and the tests
// share one object.
Registration& registration()
{
    static Registration state;
    return state;
}

// Registers the modules of the test bundle, as start-up does, and starts the interpreter.
class Interpreter : public ::testing::Environment {
public:
    void SetUp() override
    {
        kit::Bundle::setMainBundlePath(TIDEWELL_BINARY_DIR "/tests/testbundle");
        QTemporaryFile capture;
        ASSERT_TRUE(capture.open());
        // Text still buffered from earlier goes out to the real standard error before the
        // descriptor is switched, or it would be counted as output of the registration.
        std::fflush(stderr);
        // A second descriptor keeps the real standard error open, so that it can be put back
        // afterwards.
        const int saved = dup(STDERR_FILENO);
        dup2(capture.handle(), STDERR_FILENO);
        registerExtensionModules();
        // This flush must come before the switch back, or buffered messages would miss the capture
        // file.
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        // The duplicated descriptor shares its file offset with the capture file, and that offset
        // now stands behind the written text.
        capture.seek(0);
        registration().standardError = QString::fromUtf8(capture.readAll());
        // The table ends at an entry without a name. The pointer is read only after registration,
        // because adding entries can move the table.
        for (const _inittab* entry = PyImport_Inittab; entry->name; ++entry)
            registration().names.emplace_back(entry->name);
        // The 0 keeps Python from installing its signal handlers in the test program.
        Py_InitializeEx(0);
    }
};

// This runs during static initialisation and only registers the environment; SetUp follows when
// the tests are run. GoogleTest takes ownership of the object, so nothing deletes it here.
const auto* const interpreter = ::testing::AddGlobalTestEnvironment(new Interpreter);

// Gives the position of the first entry with that name, or -1 when the name was not registered.
qsizetype indexOf(const std::string& name)
{
    const auto& names = registration().names;
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : found - names.begin();
}

// repr() of the expression evaluated after `import <module>`, or "raised <Exception>".
std::string importAndEvaluate(const std::string& module, const std::string& expression)
{
    return pythontest::reprOfResult("import " + module + " as m\nresult = " + expression + "\n");
}

// A name in the table shows that a module was registered, not that it can be imported.
// RegisteredModulesImportUnderTheirBuiltinNames checks the imports.
TEST(ModuleLibraries, EntriesMatchByPackageAndShortName)
{
    struct Case {
        const char* builtinName;
        bool registered;
        const char* why;
    };
    const Case cases[] = {
        {"__numpy_random_mtrand", true, "numpy-mtrand.framework"},
        {"__numpy_linalg_lapack_lite", true, "the extension plays no part: numpy-lapack-lite.bundle"},
        {"__numpy_fft_fftpack_lite", false, "case counts: Numpy-fftpack-lite.framework"},
        {"__numpy_linalg__umath_linalg", false, "an underscore never matches: numpy-_umath_linalg.framework"},
        {"kiwisolver", true, "a top-level module keeps its plain name"},
        {"__torchvision__C", true, "a library without its entry point is registered without one"},
        {"__matplotlib_ft2font", false, "a matching entry without its library file"},
        {"__cv2_cv2", false, "not linked into this program"},
        {"__torch__dl", false, "not linked into this program"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(indexOf(c.builtinName) >= 0, c.registered) << c.builtinName << ": " << c.why;
}

TEST(ModuleLibraries, RegistrationFollowsTheStartUpOrder)
{
    const std::vector<std::string> order = {
        "__numpy_random_mtrand", "__numpy_core__multiarray_umath", "__lxml_etree", "__markupsafe__speedups",
        "__torch__C", "__torchvision__C", "kiwisolver",
    };
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        // A missing name has index -1, which would count as coming before everything, so presence
        // is checked first. A missing right-hand name needs no such check, as -1 makes the
        // comparison below fail.
        ASSERT_GE(indexOf(order[i]), 0) << order[i];
        EXPECT_LT(indexOf(order[i]), indexOf(order[i + 1])) << order[i] << " before " << order[i + 1];
    }
    EXPECT_LT(indexOf("__numpy_linalg_lapack_lite"), indexOf("__numpy_core__multiarray_umath"));
}

TEST(ModuleLibraries, ALibraryThatCannotBeOpenedWritesTheLoadersMessage)
{
    const QStringList lines = registration().standardError.split('\n', Qt::SkipEmptyParts);
    // One line in all also means that the other cases stay silent, such as the library without an
    // entry point and the modules not linked in.
    ASSERT_EQ(lines.size(), 1) << registration().standardError.toStdString();
    EXPECT_TRUE(lines[0].contains("matplotlib-ft2font.framework/matplotlib-ft2font" TIDEWELL_PYTHON_EXT_SUFFIX))
        << lines[0].toStdString();
    // SkipEmptyParts hides the final line break from the count above, so it is checked separately.
    EXPECT_TRUE(registration().standardError.endsWith('\n'));
}

TEST(ModuleLibraries, RegisteredModulesImportUnderTheirBuiltinNames)
{
    struct Case {
        const char* module;
        const char* expression;
        const char* expected;
    };
    // The "origin" string tells which initialiser ran: "__lxml_etree" must give the name set by
    // the linked-in one. The inner quotes are there because the result is compared as its repr().
    const Case cases[] = {
        {"__numpy_random_mtrand", "m.origin", "'numpy-mtrand'"},
        {"__numpy_linalg_lapack_lite", "m.origin", "'numpy-lapack-lite'"},
        {"kiwisolver", "m.origin", "'matplotlib-kiwisolver'"},
        {"__numpy_core__multiarray_umath", "m.origin", "'linked-in multiarray'"},
        {"__lxml_etree", "m.origin", "'linked-in etree'"},
        // No entry point: the interpreter gives an empty module of that name.
        {"__torchvision__C", "sorted(k for k in vars(m) if not k.startswith('__'))", "[]"},
        {"__torchvision__C", "m.__name__", "'__torchvision__C'"},
        {"__numpy_fft_fftpack_lite", "m", "raised ModuleNotFoundError"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importAndEvaluate(c.module, c.expression), c.expected) << c.module;
    // The library without an entry point stays loaded, with its load-time code run.
    EXPECT_EQ(qgetenv("TIDEWELL_TEST_LOADED_fake_torchvision_C"), "1");
}

TEST(ModuleLibraries, OnlyTheExecutablesOwnInitialisersCountAsLinkedIn)
{
    // The lookup takes the short name behind PyInit_, so "etree" stands for PyInit_etree and not
    // for "__lxml_etree".
    EXPECT_NE(linkedInInitialiser("etree"), nullptr);
    // Exported by a module library opened with global visibility, not by the program.
    EXPECT_EQ(linkedInInitialiser("mtrand"), nullptr);
    EXPECT_EQ(linkedInInitialiser("no_such_module"), nullptr);
}

TEST(ModuleLibraries, TheNineTablesHoldTheirRows)
{
    struct Count {
        const char* package;
        qsizetype rows;
    };
    // The order counts as well as the numbers: row i is compared with table i, and the lookups at
    // the end use positions 4 and 5 for statsmodels and sklearn.
    const Count counts[] = {{"numpy", 4},        {"torchvision", 2}, {"matplotlib", 11},
                            {"pandas", 41},      {"statsmodels", 18}, {"sklearn", 40},
                            {"skimage", 48},     {"pywt", 4},        {"PIL", 7}};
    const auto tables = moduleLibraryTables();
    // The loop indexes both lists with the same i, so a different size must end the test here.
    ASSERT_EQ(tables.size(), std::size(counts));
    qsizetype total = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        const ModuleLibraryTable& table = tables[i];
        EXPECT_EQ(table.package, counts[i].package);
        EXPECT_EQ(table.shortNames.size(), counts[i].rows) << counts[i].package;
        // Both lists are read with the same row number below, so they must be equally long.
        ASSERT_EQ(table.builtinNames.size(), table.shortNames.size());
        total += table.shortNames.size();
        // No two rows of a package share a folder name, and every built-in name is unique.
        QSet<QString> folders;
        QSet<QString> builtins;
        for (qsizetype row = 0; row < table.shortNames.size(); ++row) {
            // The folder name joins package and short name and turns underscores into hyphens:
            // "statsmodels" and "_univariate_f" give "statsmodels--univariate-f". Names that
            // differ only in those two characters would therefore collide.
            folders.insert(QString(table.package + '_' + table.shortNames[row]).replace('_', '-'));
            builtins.insert(table.builtinNames[row]);
            // A module inside a package has a built-in name starting with two underscores. A
            // top-level one keeps its short name, as kiwisolver does.
            EXPECT_TRUE(table.builtinNames[row].startsWith("__") || table.builtinNames[row] == table.shortNames[row])
                << table.builtinNames[row].toStdString();
        }
        EXPECT_EQ(folders.size(), table.shortNames.size()) << counts[i].package;
        EXPECT_EQ(builtins.size(), table.shortNames.size()) << counts[i].package;
    }
    EXPECT_EQ(total, 175);
    // A short name need not be the end of the built-in name: "_univariate_f" stands for
    // _univariate in the filters package, and "_utilstree" for _utils in sklearn's tree package.
    const auto& statsmodels = tables[4];
    EXPECT_EQ(statsmodels.builtinNames[statsmodels.shortNames.indexOf("_univariate_f")],
              "__statsmodels_tsa_statespace__filters__univariate");
    const auto& sklearn = tables[5];
    EXPECT_EQ(sklearn.builtinNames[sklearn.shortNames.indexOf("_utilstree")], "__sklearn_tree__utils");
}

} // namespace
