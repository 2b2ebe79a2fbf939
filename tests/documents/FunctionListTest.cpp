/*
 * Checks which functions the editor lists for a file, and at which line. Two tests put short
 * snippets through a helper that writes them to a file, opens it as a document and returns entries
 * of the form "line:name". The third does the same with real source files and runs ctags over
 * them, reduces both results to "line:identifier" and compares them in both directions. Two tables
 * of known disagreements correct that comparison before the limits are applied, so their entries
 * depend on the exact line numbers of the fixture files.
 */
#include "DocumentFixture.h"
#include "documents/FunctionsController.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <set>

namespace {

using FunctionList = FunctionsController::FunctionList;

// The function list of a file as the user gets it: opened, its syntax detected from its name.
class FunctionListTest : public DocumentFixture {
protected:
    QStringList namesIn(const QString &fileName, const QByteArray &bytes) {
        Documents::Document *document = open(files.write(fileName, bytes));
        EXPECT_NE(document, nullptr);
        // The failure is already recorded; the empty list lets the caller go on to its next row.
        if (!document)
            return {};
        document->windowController()->window()->makeKeyAndOrderFront(nullptr);
        const std::optional<FunctionList> functions = FunctionsController::parseFunctions(document, false);
        document->close();
        QStringList names;
        // No result at all counts as an empty list. The name is filled in last, so a percent sign
        // in it is not taken for a place marker.
        for (const Function &function : functions.value_or(FunctionList{}))
            names.append(QStringLiteral("%1:%2").arg(function.line).arg(function.name));
        return names;
    }
};

} // namespace

// Each shape that real code has, and matches inside comments, strings and docstrings that never count.
TEST_F(FunctionListTest, EachLanguageListsItsShapesAndNothingInCommentsOrStrings) {
    const struct {
        const char *file;
        // The look-alikes are there on purpose and have no entry in the expected list: prototypes,
        // macro bodies, control blocks, and functions inside strings, comments or a regular
        // expression.
        const char *text;
        QStringList names;
    } cases[] = {
        {"shapes.c",
         "/* int main(void) { return 0; } */\n"
         "static int\n"
         "apply(int (*fn)(int, void *), void *data)\n"
         "{\n"
         "    switch (op) {\n"
         "    vmcase(OP_MOVE) {\n"
         "        break;\n"
         "    }\n"
         "    }\n"
         "}\n"
         "int spaced(int a /* (a; */, int b) // done (\n"
         "\n"
         "/* opening brace below */\n"
         "{\n"
         "}\n"
         "int old(a, b)\n"
         "    int a;\n"
         "    char *b;\n"
         "{\n"
         "}\n"
         "__attribute__((noreturn)) static void die(const char *why) {\n"
         "}\n"
         "int (lua_gettop) (lua_State *L) {\n"
         "}\n"
         "const char *text = \"void fake(void) {\";\n"
         "#define BODY(x) int x(void) { \\\n"
         "    return 1; }\n"
         "void prototype(void);\n",
         {"3:apply(int (*fn)(int, void *), void *data)", "11:spaced(int a , int b)", "16:old(a, b)",
          "21:die(const char *why)", "23:(lua_gettop) (lua_State *L)"}},
        {"shapes.cpp",
         "// void commented() {\n"
         "void Foo::draw(int (*cb)(int)) const\n"
         "{\n"
         "    auto s = \"void fake() {\";\n"
         "}\n",
         {"2:void Foo::draw(int (*cb)(int)) const"}},
        {"shapes.py",
         "def top(a):\n"
         "    \"\"\"Use it so:\n"
         "\n"
         "    def example():\n"
         "        pass\n"
         "    \"\"\"\n"
         "# def commented():\n"
         "class C:\n"
         "    async def run(self):\n"
         "        s = 'def fake(): pass'\n"
         "    square = lambda self, x: x * x\n",
         {"1:top", "9:async run", "11:square"}},
        {"shapes.js",
         "function draw(a) {\n"
         "}\n"
         "// function commented() {}\n"
         "var api = {\n"
         "  size: function(list) { return list.length; },\n"
         "  'quoted': 1\n"
         "};\n"
         "api.first = function(list) {};\n"
         "var last = function(list) {};\n"
         "const twice = (x) => x * 2;\n"
         "let once = async x => x;\n"
         "var re = /function nope() {}/;\n"
         "var s = \"function fake() {}\";\n"
         "class Shape {\n"
         "  static create(kind) {\n"
         "  }\n"
         "  if (x) {\n"
         "  }\n"
         "}\n",
         {"1:draw(a)", "5:size", "8:api.first", "9:last", "10:twice", "11:once", "15:create(kind)"}},
        {"shapes.sh",
         "#!/bin/sh\n"
         "setup() {\n"
         "    echo \"fake() {\"\n"
         "}\n"
         "# commented() {\n"
         "echo $# 'quoted() {'\n"
         "function teardown {\n"
         "}\n",
         {"2:setup()", "7:teardown"}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.file);
        // Text, line number and order must all match, as string lists compare element by element.
        EXPECT_EQ(namesIn(QString::fromLatin1(row.file), QByteArray(row.text)), row.names);
    }
}

// The declarations of the other languages with a function list, by name.
TEST_F(FunctionListTest, OtherLanguagesListTheirDeclarations) {
    const struct {
        const char *file;
        const char *text;
        // What belongs to a name differs by language: C leaves out the return type, C++ and Java
        // keep it, Python shows no parameters. A JavaScript function stored in a constant goes by
        // the constant, so "const f = function named" is listed as "f".
        QStringList names;
    } cases[] = {
        {"a.c",
         "static int\nmain(int argc, char **argv)\n{\n    if (argc) {\n    }\n}\nvoid f(void);\n",
         {"main(int argc, char **argv)"}},
        {"a.cpp",
         "void Foo::draw() const {\n    for (;;) {\n    }\n}\nFoo::~Foo()\n{\n}\n",
         {"void Foo::draw() const", "Foo::~Foo()"}},
        {"a.cs",
         "public class A {\n    public static void Main(string[] args) {\n        if (x) {\n        }\n    "
         "}\n}\n",
         {"public static void Main(string[] args)"}},
        {"A.java",
         "class A {\n    private int size(List<String> xs) {\n        while (true) {\n        }\n    }\n}\n",
         {"private int size(List<String> xs)"}},
        {"a.m",
         "- (void)viewDidLoad {\n}\n+ (instancetype)shared;\n",
         {"- (void)viewDidLoad", "+ (instancetype)shared"}},
        {"a.css",
         "body {\n  color: red;\n}\na:hover, p.x {\n}\n@media print {\n}\n",
         {"body", "a:hover, p.x"}},
        {"a.go",
         "func main() {\n}\nfunc (s *Server) Start(port int) error {\n}\n",
         {"main()", "(s *Server) Start(port int)"}},
        {"a.js", "function draw(){\n}\nconst f = function named(a, b) {};\n", {"draw()", "f"}},
        {"a.ts", "export function id<T>(x: T): T {\n}\n", {"id<T>(x: T)"}},
        {"a.kt", "fun funnel(x: Int) = x\n", {"funnel(x: Int)"}},
        {"a.lua", "local function helper(a)\nend\nfunction M.run()\nend\n", {"local helper(a)", "M.run()"}},
        {"a.pl", "sub parse {\n}\n", {"parse"}},
        {"a.php", "<?php\nfunction render($page) {\n}\n", {"render($page)"}},
        {"a.py",
         "def top(a):\n    pass\nclass C:\n    async def run(self):\n        pass\n",
         {"top", "async run"}},
        {"a.rb", "def self.build!\nend\n", {"self.build!"}},
        {"a.rs", "pub fn new() -> Self {\n}\n", {"new"}},
        {"a.sh", "setup() {\n}\nfunction teardown {\n}\n", {"setup()", "teardown"}},
        {"a.swift", "func draw(in rect: CGRect) {\n}\n", {"draw(in rect: CGRect)"}},
        {"a.md", "# Title\ntext\n## Part two\n", {"# Title", "## Part two"}},
        {"a.html", "<div id=\"main\"><p id=\"intro\">", {"\"main\"", "\"intro\""}},
        {"Makefile", "all: build\nCC := gcc\nbuild:\n", {"all:", "build:"}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.file);
        QStringList names = namesIn(QString::fromLatin1(row.file), QByteArray(row.text));
        // Cuts off the line number alone. Taking everything from the second field on keeps later
        // colons: "1:all:" becomes "all:", and "1:void Foo::draw() const" keeps its scope.
        for (QString &name : names)
            name = name.section(QLatin1Char(':'), 1);
        EXPECT_EQ(names, row.names);
    }
}

namespace {

// A name as the tag generator writes it: the identifier, without parameters, scope or keywords.
QString identifierOf(QString name) {
    // The keyword goes only with white space after it: "async run" becomes "run", but a name like
    // "getter" stays whole.
    static const QRegularExpression keyword(QStringLiteral("^(?:async|static|get|set)\\s+"));
    name.remove(keyword);
    // The optional parenthesis is for C names written as "(lua_gettop) (lua_State *L)", which give
    // "lua_gettop". The capture ends at the first character outside the set, so "draw(a)" gives
    // "draw".
    static const QRegularExpression identifier(QStringLiteral(R"(^\(?([\w$.:~]+))"));
    const QString dotted = identifier.match(name).captured(1);
    // Keeps what follows the last dot: "api.first" becomes "first".
    return dotted.section(QLatin1Char('.'), -1);
}

// Functions the generator itself does not tag, each with the reason; the editor lists them.
const struct {
    const char *file;
    // Must equal the "line:identifier" key to the letter; a row that matches nothing has no
    // effect.
    const char *entry;
    // For the reader; the comparison does not use it.
    const char *reason;
} generatorMisses[] = {
    {"underscore.js", "252:contains", "a method of an object literal that is returned, not stored"},
    {"underscore.js", "253:push", "a method of an object literal that is returned, not stored"},
    {"underscore.js", "670:get", "\"function get(\" read as a getter"},
    {"hmac.py", "77:digest_cons", "a second lambda stored under the same name in one function"},
    {"hmac.py", "207:digest_cons", "a second lambda stored under the same name in one function"},
};

// Entries the generator tags that are no functions of the file's language.
const struct {
    const char *file;
    // These rows are taken out of the tagged functions, those of the table above out of the extra
    // entries.
    const char *entry;
    const char *reason;
} generatorMistakes[] = {
    {"xdg-mime", "770:length", "awk's length() inside a single-quoted awk program"},
    {"xdg-mime", "969:length", "awk's length() inside a single-quoted awk program"},
};

// Sums over the files of one language. Found against tagged gives the hit rate, spurious against
// listed the error rate. The entries counted as missed by the generator are only reported, though
// they remain part of the listed total.
struct Figures {
    int generatorMissed = 0;
    int tagged = 0;
    int found = 0;
    int listed = 0;
    int spurious = 0;
};

} // namespace

// Real files of well-known projects (Lua, zlib, Python's library, underscore.js, xdg-utils): the
// function entries of universal-ctags, by name and line, against the editor's list: at least 98% of
// them found and under 2% of the list not among them, per language, where the generator is right.
TEST_F(FunctionListTest, RealFilesAgreeWithTheTagGenerator) {
    const QString ctags = QStandardPaths::findExecutable(QStringLiteral("ctags"));
    if (ctags.isEmpty())
        GTEST_SKIP() << "universal-ctags is not installed";
    const struct {
        const char *language;
        // The letters choose the kinds of tag that ctags prints for the language.
        const char *kinds;
        QStringList files;
    } languages[] = {
        {"C", "f", {"lvm.c", "lapi.c", "lutf8lib.c", "gun.c", "zpipe.c"}},
        {"Python", "fm", {"abc.py", "hmac.py", "textwrap.py", "timeit.py"}},
        {"JavaScript", "fmgGSc", {"underscore.js"}},
        {"Sh", "f", {"xdg-mime"}},
    };
    const QDir fixtures(qEnvironmentVariable("TERVANE_FIXTURES") + QStringLiteral("/functions"));
    for (const auto &language : languages) {
        SCOPED_TRACE(language.language);
        // Starts afresh for each language, so that good results in one cannot hide bad ones in
        // another.
        Figures figures;
        for (const QString &file : language.files) {
            SCOPED_TRACE(file.toStdString());
            QProcess run;
            // With -x, ctags prints a line per tag that begins with name, kind and line number,
            // the three fields read below. The language is forced because a name such as xdg-mime
            // has no extension to tell it by.
            run.start(ctags,
                      {QStringLiteral("-x"), QStringLiteral("--language-force=%1").arg(language.language),
                       QStringLiteral("--kinds-%1=%2").arg(language.language, language.kinds),
                       fixtures.filePath(file)});
            ASSERT_TRUE(run.waitForFinished(30000));
            // A multiset because a name can occur twice on one line and each occurrence needs its
            // own match. It is also sorted, as set_difference requires.
            std::multiset<QString> tagged;
            // Where the generator saw a function it could not name, or took one for a class (a
            // constructor with prototype methods), a named entry of ours agrees with it.
            QSet<QString> unnamedLines;
            for (const QString &line :
                 QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'))) {
                // The columns are padded with runs of spaces, hence the skipped empty parts: "draw
                // function   12" gives the key "12:draw". The empty piece after the last newline
                // has too few fields and is passed over.
                const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (fields.size() < 3)
                    continue;
                if (fields[0].startsWith(QLatin1String("AnonymousFunction")) ||
                    fields[1] == QLatin1String("class"))
                    unnamedLines.insert(fields[2]);
                else
                    tagged.insert(fields[2] + QLatin1Char(':') + fields[0]);
            }
            QFile source(fixtures.filePath(file));
            ASSERT_TRUE(source.open(QIODevice::ReadOnly));
            std::multiset<QString> listed;
            // The helper opens a copy in the test's own folder under the same file name, so the
            // syntax is detected as for the original.
            for (const QString &entry : namesIn(file, source.readAll())) {
                const QString line = entry.section(QLatin1Char(':'), 0, 0);
                const QString name =
                    line + QLatin1Char(':') + identifierOf(entry.section(QLatin1Char(':'), 1));
                // Such a line is accepted under our name, which then counts as tagged and found.
                // Looking in the tagged names first keeps a function that ctags did name from
                // being entered twice. A line of this kind without an entry of ours is not counted
                // as missing.
                if (!tagged.count(name) && unnamedLines.contains(line))
                    tagged.insert(name);
                listed.insert(name);
            }
            QStringList missing, extra;
            // Occurrences count: a key tagged twice but listed once is left over once.
            std::set_difference(tagged.begin(), tagged.end(), listed.begin(), listed.end(),
                                std::back_inserter(missing));
            std::set_difference(listed.begin(), listed.end(), tagged.begin(), tagged.end(),
                                std::back_inserter(extra));
            // A row counts only if its entry really was among the extras, and takes away a single
            // occurrence.
            for (const auto &[where, entry, reason] : generatorMisses)
                if (file == QLatin1String(where) && extra.removeOne(QLatin1String(entry)))
                    ++figures.generatorMissed;
            // A mistake leaves both the missing list and the tagged total, so it weighs on neither
            // side of the hit rate. The lookup finds the entry because whatever is missing came
            // from the tagged set; erasing by iterator drops one copy, where erasing by value
            // would drop all equal ones.
            for (const auto &[where, entry, reason] : generatorMistakes)
                if (file == QLatin1String(where) && missing.removeOne(QLatin1String(entry)))
                    tagged.erase(tagged.find(QLatin1String(entry)));
            figures.tagged += int(tagged.size());
            // Depends on the corrections above: of 50 tags, with 1 known mistake and 1 real miss,
            // 49 remain tagged and 48 count as found.
            figures.found += int(tagged.size()) - int(missing.size());
            figures.listed += int(listed.size());
            figures.spurious += int(extra.size());
            // Printed even when the limits hold, so that tolerated differences stay visible.
            if (!missing.isEmpty() || !extra.isEmpty())
                std::cout << file.toStdString()
                          << " missing: " << missing.join(QLatin1Char(' ')).toStdString()
                          << " | spurious: " << extra.join(QLatin1Char(' ')).toStdString() << '\n';
        }
        std::cout << language.language << ": " << figures.found << " of " << figures.tagged
                  << " tagged functions found, " << figures.spurious << " of " << figures.listed
                  << " listed not tagged (and " << figures.generatorMissed << " the generator misses)\n";
        // Multiplying instead of dividing avoids rounding: of 100 tagged, 98 found passes with
        // 9800 against 9800, and 97 fails.
        EXPECT_GE(figures.found * 100, figures.tagged * 98);
        // Strictly under 2%: of 100 listed, 1 spurious passes with 100 against 200, and 2 fails.
        // An empty list fails too, as 0 is not less than 0; the check above would let a language
        // with nothing tagged pass.
        EXPECT_LT(figures.spurious * 100, figures.listed * 2);
    }
}
