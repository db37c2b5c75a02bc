 0 
 1 
Base Scenario
ALM00
Sample Credit Union
ALM01
