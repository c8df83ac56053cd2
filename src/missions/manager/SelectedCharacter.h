#pragma once
// The character the player picked on the selection screen, by index; 0 until that screen is visited.
// The selection screen writes it and the mission manager dresses the player by it.

struct SelectedCharacter {
    static inline int currentIndex = 0;
};
