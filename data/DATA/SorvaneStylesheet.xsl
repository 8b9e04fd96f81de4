<?xml version="1.0" encoding="utf-8"?>
<!-- Renders a Sorvane order configuration: the project head, then one table per order line:
     its model, description, quantity, price and picture, then its characteristics and values. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="utf-8"/>
  <xsl:template match="/actualConfiguration">
    <html>
      <head>
        <title>Sorvane configuration</title>
        <style>
          body { font-family: sans-serif; font-size: 10pt; }
          table { border-collapse: collapse; margin-bottom: 1.5em; }
          th, td { border: 1px solid #888; padding: 2px 6px; text-align: left; }
          th { background: #ddd; }
        </style>
      </head>
      <body>
        <h1><xsl:value-of select="head/projectName"/></h1>
        <p>Customer: <xsl:value-of select="head/customerName"/>
           &#160; Currency: <xsl:value-of select="head/currency"/></p>
        <xsl:apply-templates select="orderLine"/>
      </body>
    </html>
  </xsl:template>
  <xsl:template match="orderLine">
    <h2><xsl:value-of select="@id"/>. <xsl:value-of select="orderLineProductID"/></h2>
    <table>
      <tr><th>Model</th><td><xsl:value-of select="modelPartNumber"/> rev. <xsl:value-of select="revision"/></td></tr>
      <tr><th>Description</th><td><xsl:value-of select="orderLineDescription"/></td></tr>
      <tr><th>Quantity</th><td><xsl:value-of select="quantity"/></td></tr>
      <tr><th>Price</th><td><xsl:value-of select="orderLinePrice"/></td></tr>
      <tr><th>Picture</th><td><img src="{image}" alt="{image}" width="400"/></td></tr>
      <tr><th>Characteristic</th><th>Value</th></tr>
      <xsl:for-each select="configuration/conf">
        <tr><td><xsl:value-of select="@charId"/></td><td><xsl:value-of select="@valueId"/></td></tr>
      </xsl:for-each>
    </table>
  </xsl:template>
</xsl:stylesheet>
