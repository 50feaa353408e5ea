#pragma once

#include <QList>
#include <QString>

namespace evaluation::results {

// One opinion as the document lists it.
struct OpinionBlock {
    QString system;
    QString department;
    QString opinion;
};

// One paragraph of the opinions document.
struct DocParagraph {
    QString text;
    int points = 10;
    bool bold = false;
    bool centred = false;
};

// The paragraphs of the opinions document: the heading "考评意见", the
// period line, then per opinion an empty line, the system, the department
// and "意见：" with the opinion.
QList<DocParagraph> opinionParagraphs(const QString& periodLine, const QList<OpinionBlock>& blocks);

// Writes the paragraphs as a word-processing document (.docx) at path. The
// file appears whole or not at all: a failure (AppError) leaves whatever was
// at the path untouched.
void writeWordDocument(const QString& path, const QList<DocParagraph>& paragraphs);

} // namespace evaluation::results
