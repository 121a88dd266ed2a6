#pragma once
// The fixed item lists of the step rows' drop-down lists. Their order is the order of the
// codes the instrument receives, so an item's index is its code.

#include <array>
#include <string_view>

namespace rod::ui {

inline constexpr std::array<std::string_view, 15> kStepModeItems = {
    "Нет",         "Заряд CC",    "Заряд CP",    "Дозаряд CV", "Разряд CC",
    "Разряд CP",   "Разряд CR",   "Доразряд CV", "Релаксация", "Развертка U",
    "Развертка I", "Развертка P", "Развертка R", "Саморазряд", "Самописец U"};

inline constexpr std::array<std::string_view, 16> kEsrPeriodItems = {
    "Не измер.", "1с",    "2с",    "5с.", "10с", "20с", "1мин", "2мин",
    "5мин",      "10мин", "20мин", "1ч",  "2ч",  "5ч",  "10ч",  "1сут"};

inline constexpr std::array<std::string_view, 15> kEsrDurationItems = {
    "0.1с", "0.2с", "0.5с", "1с",    "2с",    "5с", "10с", "20с",
    "1мин", "2мин", "5мин", "10мин", "20мин", "1ч", "2ч"};

inline constexpr std::array<std::string_view, 8> kCurrentRangeItems = {
    "2.5А", "500мА", "100мА", "20мА", "5мА", "1мА", "200мкА", "50мкА"};

// The "-dU" criterion's unit list.
inline constexpr std::array<std::string_view, 2> kDuUnitItems = {"В", "мВ"};

}  // namespace rod::ui
