/*
 * Names the pictures by Qt resource path, the ":/" prefix meaning a file in the program's
 * resources. The compiler checks the constants but not the paths, so a picture renamed or moved in
 * the resources must be changed here too, or loading it fails at run time.
 */
#pragma once
// Resource names of the generated artwork (tools/artgen/README.md lists them with sizes).

namespace art {

// Glyph strips, by colour index 0 green, 1 red, 2 yellow, 3 white.
inline constexpr const char* FontMedium[4] = {":/art/font_medium_0.png", ":/art/font_medium_1.png",
                                              ":/art/font_medium_2.png", ":/art/font_medium_3.png"};
// Same colour order as FontMedium, so one index from 0 to 3 serves both sizes.
inline constexpr const char* FontLarge[4] = {":/art/font_large_0.png", ":/art/font_large_1.png",
                                             ":/art/font_large_2.png", ":/art/font_large_3.png"};

// inline gives all sources that include this header one shared constant.
inline constexpr const char* CardsStandard = ":/art/cards_standard.png"; // imgStandard
inline constexpr const char* CardsLarge = ":/art/cards_large.png";       // imgLarge
inline constexpr const char* CardsSport = ":/art/cards_sport.png";       // imgBotak
inline constexpr const char* CardsSmall = ":/art/cards_small.png";       // imgDisplay

inline constexpr const char* Logo50 = ":/art/img50.png";
inline constexpr const char* Logo60 = ":/art/img60.png";
inline constexpr const char* Star = ":/art/star.png";
inline constexpr const char* StarLarge = ":/art/star_large.png";
inline constexpr const char* JackpotMedium = ":/art/jp_medium.png";
inline constexpr const char* JackpotLarge = ":/art/jp_large.png";
inline constexpr const char* Icon = ":/art/icon.png";

inline constexpr const char* About = ":/art/about.png";
inline constexpr const char* RulesOneStep = ":/art/rumus_satu.png";
inline constexpr const char* RulesTwoSteps = ":/art/rumus_dua.png";

} // namespace art
