#pragma once
// What the options window needs from the program: the preferences in force, applying new ones
// at once, and where the settings file lives.

#include "info/OptionsFile.h"

#include <QString>

class OptionsHost
{
  public:
    virtual ~OptionsHost() = default;

    // The choices the window opens with.
    virtual Options::Choices currentChoices() const = 0;
    // Puts the choices into force (chat display, card style, dealing speed, music).
    virtual void applyChoices(const Options::Choices& choices) = 0;
    // The settings file to write.
    virtual QString settingsPath() const = 0;
};
