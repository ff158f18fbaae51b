// dak_vector_unsorted: dak_vector without its ordering step, so it spends the budget on
// the items in input order.
#define DAK_VECTOR_IN_INPUT_ORDER
#include "dak_vector.cpp"
