/*
 * Keeps the mark inside the shop cell of the selected knife by checking the selection every
 * LateUpdate, and disables its graphic when no cell matches.
 */
#include "game/fx/SelectedKnifeMark.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"

void SelectedKnifeMark::LateUpdate() {
    Transform* cell = SelectedCell();
    // Never shown loose, outside a cell.
    if (auto* mark = GetComponent<Graphic>()) mark->SetEnabled(cell != nullptr);
    // Reparents only on a change; otherwise the mark would be attached and stretched anew each
    // frame.
    if (!cell || transform()->parent() == cell) return;
    transform()->SetParent(cell, false);
    if (auto* rect = dynamic_cast<RectTransform*>(transform())) rect->Stretch(-6, -6, -6, -6);
}

// Matches on characterSequenceNumber, not on child position, so cells may be in any order; the
// first match wins.
Transform* SelectedKnifeMark::SelectedCell() const {
    if (!grid) return nullptr;
    const int selected = CharacterManager::Instance()->SelectedIndex();
    for (int i = 0; i < grid->childCount(); ++i) {
        Transform* cell = grid->GetChild(i);
        auto* info = cell->gameObject()->GetComponent<CharacterInfo>();
        if (info && info->characterSequenceNumber == selected) return cell;
    }
    return nullptr;
}
