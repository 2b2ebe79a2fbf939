/*
 * Folds the library's text styles into the smaller set of theme roles with one stateless switch,
 * so the role depends on nothing but the style passed in.
 */
#include "vintrel/StyleRoles_p.h"

using Style = KSyntaxHighlighting::Theme::TextStyle;

ColorRole StyleRoles::roleForStyle(Style style) {
    switch (style) {
    case Style::Keyword:
    case Style::ControlFlow:
        return ColorRole::keyword;
    case Style::Function:
        return ColorRole::command;
    case Style::Preprocessor:
    case Style::Import:
        return ColorRole::instruction;
    case Style::BuiltIn:
    case Style::Extension:
    case Style::DataType:
    case Style::Constant:
        return ColorRole::api;
    case Style::Variable:
    case Style::DecVal:
    case Style::BaseN:
    case Style::Float:
        return ColorRole::variable;
    case Style::Attribute:
    case Style::Others:
    case Style::Error:
        return ColorRole::attribute;
    case Style::String:
    case Style::VerbatimString:
    case Style::SpecialString:
    case Style::Char:
    case Style::SpecialChar:
        return ColorRole::string;
    case Style::Comment:
    case Style::Documentation:
    case Style::Annotation:
    case Style::CommentVar:
    case Style::RegionMarker:
    case Style::Information:
    case Style::Warning:
    case Style::Alert:
        return ColorRole::comment;
    case Style::Normal:
    case Style::Operator:
        break;
    }
    // There is no default label, so a style value that matches no case also ends up here and is
    // coloured as plain text, rather than running off the end of the function without a result.
    return ColorRole::text;
}
