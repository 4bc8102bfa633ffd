#pragma once
// Appends chat pieces to the transcript box: at the end, bold, in the piece's colour. The text
// is inserted as plain text, so markup in a line shows as typed.

#include "info/ChatSession.h"

#include <QColor>

class QTextEdit;

namespace chat {

QColor pieceColour(PieceKind kind);

void appendPiece(QTextEdit& transcript, const Piece& piece);
void appendPieces(QTextEdit& transcript, const std::vector<Piece>& pieces);

} // namespace chat
