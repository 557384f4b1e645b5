#pragma once

// The shared model of tests, started afresh over an in-memory keyring. Header-only: the
// support library links no widgets.

#include "VLMemoryCredentialStore.h"

#include "app/state/VLAccountDrafts.h"
#include "app/state/VLMainDataModel.h"
#include "app/state/VLUserDefaults.h"

#include <memory>

// A fresh start: no model, no drafts in memory, empty user defaults, and a model over an
// in-memory keyring.
// Dropping the old model saves its settings, so the defaults are cleared after it.
inline VLMainDataModel *freshModel(
    std::shared_ptr<VLMemoryCredentialStore::Keyring> keyring = std::make_shared<VLMemoryCredentialStore::Keyring>(),
    bool clearDefaults = true)
{
    VLMainDataModel::resetSharedModelForTesting();
    // A new process keeps nothing in memory.
    VLAccountDrafts::resetForTesting();
    if (clearDefaults) {
        VLUserDefaults defaults;
        defaults.clear();
        defaults.sync();
    }
    VLMainDataModel *model = VLMainDataModel::shareModel();
    model->setCredentialStore(std::make_unique<VLMemoryCredentialStore>(std::move(keyring)));
    model->load();
    return model;
}

// A restart over what is stored: the same user defaults and keyring, a new model.
inline VLMainDataModel *restartedModel(std::shared_ptr<VLMemoryCredentialStore::Keyring> keyring)
{
    return freshModel(std::move(keyring), false);
}
