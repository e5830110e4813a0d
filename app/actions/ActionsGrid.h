#pragma once

#include <string>

#include "actions/ContactItem.h"
#include "skinner/grids/ControlListGeneric.h"
#include "skinner/grids/GridSelectionStrategySingleRow.h"

// The actions list "listActions": an icon cell, then the row's text.
class ActionsGrid : public skinner::ControlListGeneric<ContactItem>, public skinner::GridSelectionStrategySingleRow {
public:
    ActionsGrid(skinner::Container* parent, const std::wstring& id);
    ~ActionsGrid() override;

    void load_properties() override;
    void paint_cell(int column, int row, skinner::Canvas& canvas, const skinner::Point& position,
                    const skinner::Point& size, bool selected, bool highlighted) override;
    // The icon cell is one and a half rows wide; the text takes the rest.
    int get_column_width(int column) override;
    int get_column_count() override { return 2; }

    // The icons by property name ("Mail", "MobilePhone", ...).
    skinner::Picture mail, radio_phone, mobile_phone, business_phone, home_phone, sms, web, edit, erase;

private:
    void load_icons();
};
