#pragma once

#include "platform/ui/TableViewRowAction.h"

#include <vector>

class TableView;

// Decides what the user's selections and row gestures do.
class TableViewDelegate {
public:
    // False for a row the user cannot select at all: clicking it changes nothing, and the keyboard
    // steps over it.
    virtual bool shouldSelectRow(TableView *, int) { return true; }
    // The row to select when the user proposes `proposedRow` (-1: no row); the default takes it.
    virtual int selectionForProposedSelection(TableView *, int proposedRow) { return proposedRow; }
    // The row's height; 0 takes the table's row height.
    virtual int heightOfRow(TableView *, int) { return 0; }
    virtual std::vector<TableViewRowAction> rowActionsForRow(TableView *, int, TableViewRowAction::Edge) {
        return {};
    }

protected:
    ~TableViewDelegate() = default;
};
