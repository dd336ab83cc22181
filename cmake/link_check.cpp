// Linked with every object of one layer library and with the layers below it
// alone: a reference from the layer to a higher one leaves a symbol undefined,
// and the build stops there.
int main() {
    return 0;
}
