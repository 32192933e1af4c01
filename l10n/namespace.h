// The namespace of the translations.
#pragma once

namespace vornel::l10n {}
