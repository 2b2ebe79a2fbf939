#pragma once

#include "vintrel/SyntaxPropertyProtocol.h"
#include "vintrel/SyntaxType.h"

// The comment marker and function pattern of one syntax, as a value a syntax object hands out.
class SyntaxProperties final : public SyntaxPropertyProtocol {
public:
    // The comment marker comes from the type's definition; the patterns from our own table.
    static SyntaxProperties forType(SyntaxType type);

    QString commentString() const override { return m_commentString; }
    QString functionPattern() const override { return m_functionPattern; }
    QString functionStripString() const override { return m_functionStripString; }
    CodeMaskRules codeMaskRules() const override { return m_codeMaskRules; }

private:
    QString m_commentString;
    QString m_functionPattern;
    QString m_functionStripString;
    CodeMaskRules m_codeMaskRules;
};
