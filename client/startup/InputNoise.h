#pragma once
// Input noise: every change of a guarded text box is followed by a burst of random key
// presses that the box, read-only for that moment, does not take. The presses go to the box
// itself inside the program, never into the system's input stream.

class ClientContext;
class QWidget;

namespace Global {

// low + (high - low) x r with 0 <= r < 1, after stirring the time of day into the generator.
float RandomBetween(ClientContext& ctx, float low, float high);

// Runs the noise on box (a QLineEdit, QTextEdit or QPlainTextEdit): read-only, 5 to 20 random
// printable key presses delivered to it, writable again. Its text does not change.
void InputNoise(ClientContext& ctx, QWidget* box);

} // namespace Global
