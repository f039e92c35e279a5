#pragma once

// The index a value chooses among `count` steps: 0 for values up to 0, i for values up to i,
// in between rounded up, and `count` above. A millionth of slack keeps a value that arrived as
// "2,0000001" on step 2. Undefined values choose `count`.
[[nodiscard]] int StepIndexFor(double value, int count);
