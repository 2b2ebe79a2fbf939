/*
 * Forwards to Syntax; BasicTextView's full definition lets the pointer convert to TextView.
 */
#include "vintrel/SyntaxDefinitionPreferences.h"

#include "pavisk/BasicTextView.h"

SyntaxDefinitionPreferences::SyntaxDefinitionPreferences(BasicTextView *textView)
    : Syntax(SyntaxType::javaScript, textView, false) {}
