#pragma once

// The process's limit on open descriptors, shared out between the site's
// parts so that a full part refuses newcomers instead of starving the rest.
namespace DescriptorBudget {
// The soft limit divided by `parts`, at least 16.
int share(int parts);
}
