#pragma once

// Orders of the document lists (the values of the "SortDocuments" setting).
enum class SortDocuments : int {
    nameAsc = 0,
    nameDesc = 1,
    dateAsc = 2,
    dateDesc = 3,
};
