 1 
 2 
Base
ALM00
