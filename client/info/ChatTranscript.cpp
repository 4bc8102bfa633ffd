/*
 * Writes chat pieces into a text box, taking each piece's colour from its kind. appendPieces adds
 * them in order and then brings the end into view; appendPiece alone does not scroll.
 */
#include "info/ChatTranscript.h"

#include "proto/Text1252.h"

#include <QApplication>
#include <QPalette>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace chat {

QColor pieceColour(PieceKind kind)
{
    switch (kind) {
    case PieceKind::PlayerHeading:
        return QColor(0, 113, 37);
    case PieceKind::PlayerLine:
        return QColor(0, 0, 0);
    case PieceKind::OperatorHeading:
        return QColor(255, 0, 0);
    case PieceKind::OperatorText:
    case PieceKind::Waiting:
        return QColor(0, 0, 255);
    case PieceKind::Notice:
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    }
    // Reached only by a value outside the enumeration.
    return QColor(0, 0, 0);
}

void appendPiece(QTextEdit& transcript, const Piece& piece)
{
    // A separate cursor on the document does the insertion, so it does not depend on where the
    // user has clicked or what is selected.
    QTextCursor cursor(transcript.document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(pieceColour(piece.kind));
    cursor.insertText(fromWire(piece.text), format);
}

void appendPieces(QTextEdit& transcript, const std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces)
        appendPiece(transcript, piece);
    transcript.ensureCursorVisible();
    transcript.moveCursor(QTextCursor::End);
}

} // namespace chat
