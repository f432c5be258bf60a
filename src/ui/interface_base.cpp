namespace qel {}  // filled in next
