#include "vintrel/SyntaxProperties.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <unicode/regex.h>

namespace {

SyntaxType named(const char *rawValue) {
    const auto type = SyntaxType::fromRawValue(QString::fromLatin1(rawValue));
    EXPECT_NE(type, std::nullopt) << rawValue;
    return type.value_or(SyntaxType::plain);
}

std::unique_ptr<icu::RegexPattern> compile(const QString &pattern, UErrorCode &status) {
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()),
                                    int32_t(pattern.size()));
    UParseError parseError;
    return std::unique_ptr<icu::RegexPattern>(
        icu::RegexPattern::compile(source, UREGEX_MULTILINE, parseError, status));
}

// The names a function list makes of a text: each whole match without the strip string and "{", trimmed.
QStringList functionNames(const SyntaxPropertyProtocol &properties, const QString &text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto pattern = compile(properties.functionPattern(), status);
    if (U_FAILURE(status))
        return {QStringLiteral("<invalid>")};
    const icu::UnicodeString input(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
    QStringList names;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const icu::UnicodeString match = matcher->group(status);
        QString name =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(match.getBuffer()), match.length());
        if (!properties.functionStripString().isEmpty())
            name.remove(properties.functionStripString());
        names.append(name.remove(QLatin1Char('{')).trimmed());
    }
    return names;
}

} // namespace

TEST(SyntaxProperties, EveryFunctionPatternCompiles) {
    for (const SyntaxType type : SyntaxType::allCases()) {
        const SyntaxProperties properties = SyntaxProperties::forType(type);
        if (properties.functionPattern().isEmpty())
            continue;
        SCOPED_TRACE(type.rawValue().toStdString());
        UErrorCode status = U_ZERO_ERROR;
        compile(properties.functionPattern(), status);
        EXPECT_FALSE(U_FAILURE(status)) << u_errorName(status);
    }
}

TEST(SyntaxProperties, MajorLanguagesListTheirFunctions) {
    const struct {
        const char *rawValue;
        const char *text;
        QStringList names;
    } cases[] = {
        {"C",
         "static int\nmain(int argc, char **argv)\n{\n    if (argc) {\n    }\n}\nvoid f(void);\n",
         {"main(int argc, char **argv)"}},
        {"C++",
         "void Foo::draw() const {\n    for (;;) {\n    }\n}\nFoo::~Foo()\n{\n}\n",
         {"void Foo::draw() const", "Foo::~Foo()"}},
        {"C#",
         "public class A {\n    public static void Main(string[] args) {\n        if (x) {\n        }\n    "
         "}\n}\n",
         {"public static void Main(string[] args)"}},
        {"Java",
         "class A {\n    private int size(List<String> xs) {\n        while (true) {\n        }\n    }\n}\n",
         {"private int size(List<String> xs)"}},
        {"Objective-C",
         "- (void)viewDidLoad {\n}\n+ (instancetype)shared;\n",
         {"- (void)viewDidLoad", "+ (instancetype)shared"}},
        {"CSS", "body {\n  color: red;\n}\na:hover, p.x {\n}\n@media print {\n}\n", {"body", "a:hover, p.x"}},
        {"Go",
         "func main() {\n}\nfunc (s *Server) Start(port int) error {\n}\n",
         {"main()", "(s *Server) Start(port int)"}},
        {"JavaScript",
         "function draw(){\n}\nconst f = function named(a, b) {};\n",
         {"draw()", "named(a, b)"}},
        {"TypeScript", "export function id<T>(x: T): T {\n}\n", {"id<T>(x: T)"}},
        {"Kotlin", "fun funnel(x: Int) = x\n", {"funnel(x: Int)"}},
        {"Lua", "local function helper(a)\nend\nfunction M.run()\nend\n", {"local helper(a)", "M.run()"}},
        {"Perl", "sub parse {\n}\n", {"parse"}},
        {"PHP", "<?php\nfunction render($page) {\n}\n", {"render($page)"}},
        {"Python",
         "def top(a):\n    pass\nclass C:\n    async def run(self):\n        pass\n",
         {"top", "async run"}},
        {"Ruby", "def self.build!\nend\n", {"self.build!"}},
        {"Rust", "pub fn new() -> Self {\n}\n", {"new"}},
        {"Shell script", "setup() {\n}\nfunction teardown {\n}\n", {"setup()", "teardown"}},
        {"Swift", "func draw(in rect: CGRect) {\n}\n", {"draw(in rect: CGRect)"}},
        {"Markdown", "# Title\ntext\n## Part two\n", {"# Title", "## Part two"}},
        {"HTML", "<div id=\"main\"><p id=\"intro\">", {"\"main\"", "\"intro\""}},
        {"Makefile", "all: build\nCC := gcc\nbuild:\n", {"all:", "build:"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rawValue);
        const SyntaxProperties properties = SyntaxProperties::forType(named(c.rawValue));
        EXPECT_EQ(functionNames(properties, QString::fromUtf8(c.text)), c.names);
    }
}

TEST(SyntaxProperties, CommentStringIsTheLineCommentMarker) {
    const struct {
        const char *rawValue;
        const char *comment;
    } cases[] = {
        {"C++", "//"}, {"Python", "#"}, {"Shell script", "#"}, {"PHP", "//"},      {"SQL", "--"},
        {"Lua", "--"}, {"HTML", ""},    {"CSS", ""},           {"Plain text", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(SyntaxProperties::forType(named(c.rawValue)).commentString(),
                  QString::fromLatin1(c.comment));
    }
}
