#include "tools/music_score.h"

#include <cmath>

// Dmaj9, Bm9, Gmaj7, Aadd9, F#m7, Bm7, Em9, A7sus4: the last leans back into the first.
const ScoreChord scoreChords[ScoreChords] = {
    {{54, 57, 61, 64}, 38}, {{54, 57, 61, 62}, 35}, {{54, 57, 59, 62}, 31}, {{57, 59, 61, 64}, 33},
    {{54, 57, 61, 64}, 30}, {{54, 57, 59, 62}, 35}, {{55, 59, 62, 66}, 40}, {{55, 57, 62, 64}, 33},
};

// A slow tune on chord tones; its last note rings into the loop's start.
const ScoreNote scoreTune[] = {
    {78, 0, 3, 0.8},   {76, 3, 1, 0.6},   {74, 4, 2, 0.7},   {76, 6, 2, 0.6},   // D
    {74, 8, 3, 0.75},  {73, 11, 1, 0.6},  {71, 12, 4, 0.7},                     // Bm
    {71, 16, 2, 0.7},  {74, 18, 2, 0.7},  {78, 20, 3, 0.8},  {76, 23, 1, 0.6},  // G
    {76, 24, 4, 0.75}, {73, 28, 2, 0.6},  {69, 30, 2, 0.6},                     // A
    {73, 32, 3, 0.75}, {76, 35, 1, 0.6},  {81, 36, 2, 0.85}, {78, 38, 2, 0.7},  // F#m
    {78, 40, 3, 0.8},  {76, 43, 1, 0.6},  {74, 44, 4, 0.7},                     // Bm
    {74, 48, 2, 0.7},  {78, 50, 2, 0.75}, {79, 52, 3, 0.8},  {78, 55, 1, 0.6},  // Em
    {76, 56, 4, 0.75}, {74, 60, 3, 0.6},                                        // A7sus4
};
const int scoreTuneCount = sizeof scoreTune / sizeof scoreTune[0];

double ScorePitchHz(double pitch) { return 440.0 * std::pow(2.0, (pitch - 69.0) / 12.0); }
