 0 
 0 
Default Report Set
