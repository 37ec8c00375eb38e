// The Programs Settings dialog ("ProgramsSettingsBox"): the program run for
// each call with NCID's module input, the ring it waits for, and how long a
// run may take. OK applies for this run, Save applies and writes the section
// "Programs".
#pragma once

#include "platform/window.h"

LRESULT PROGRAMSSETTINGSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
