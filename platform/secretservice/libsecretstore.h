#pragma once
// The desktop's Secret Service (through libsecret) as the secret store. Secrets go into the
// default collection, which the desktop unlocks with the user's login; the attributes are the
// three parts of the key. A store that cannot be reached answers "none" and "failed", and so does
// one whose library is missing: libsecret is loaded at the first password use, never at
// construction (platform/lazylib.h).

#include "platform/secretstore.h"

namespace platform {

class CLibSecretStore : public CSecretStore {
public:
    std::optional<QString> Lookup(const SecretKey& key) override;
    bool Store(const SecretKey& key, const QString& secret) override;
    bool Remove(const SecretKey& key) override;
};

} // namespace platform
