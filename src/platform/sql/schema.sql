-- Tables of the company database that the client reads and writes.
-- Written in SQL Server's form; the embedded database runs the same script
-- after its types have been translated. One statement per batch, batches
-- separated by GO lines. Comment lines start with two dashes.

-- Organisation: department and post categories
CREATE TABLE 职能部门类别 (
    部门类别代号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    部门类别名称 NVARCHAR(50) NOT NULL
)
GO
CREATE TABLE 岗位类别 (
    岗位类别编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    岗位类别名称 NVARCHAR(50) NOT NULL
)
GO

-- Organisation: departments and their superiors over time
CREATE TABLE 职能部门new (
    职能部门编号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    职能部门ID INT NULL,
    职能部门名称 NVARCHAR(100) NOT NULL,
    简称 NVARCHAR(20) NULL,
    职能部门类别代号 NVARCHAR(20) NULL,
    显示协调位置 INT NULL,
    发票领用 BIT NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_职能部门new_职能部门类别代号 ON 职能部门new (职能部门类别代号)
GO
CREATE TABLE 上级部门new (
    职能部门编号 NVARCHAR(20) NOT NULL,
    上级部门编号 NVARCHAR(20) NULL,
    起始日期 DATETIME NOT NULL,
    终止日期 DATETIME NULL,
    CONSTRAINT PK_上级部门new PRIMARY KEY (职能部门编号, 起始日期)
)
GO
CREATE INDEX IX_上级部门new_上级部门编号 ON 上级部门new (上级部门编号)
GO

-- Organisation: employees, posts and who holds which post
CREATE TABLE 员工档案 (
    工号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    姓名 NVARCHAR(50) NULL,
    英文名 NVARCHAR(100) NULL,
    帐号密码 NVARCHAR(50) NULL,
    临时工号 NVARCHAR(20) NULL,
    正式工号 NVARCHAR(20) NULL,
    员工类别 NVARCHAR(50) NULL,
    离职日期 DATETIME NULL
)
GO
CREATE TABLE 岗位信息new (
    岗位代号 NVARCHAR(20) NOT NULL PRIMARY KEY,
    岗位名称 NVARCHAR(100) NOT NULL,
    职能部门代号 NVARCHAR(20) NOT NULL,
    岗位类别代号 NVARCHAR(20) NULL,
    工号 NVARCHAR(20) NULL,
    部门主管 BIT NULL,
    主要职责 NVARCHAR(MAX) NULL,
    备注 NVARCHAR(500) NULL,
    起始日期 DATETIME NULL,
    终止日期 DATETIME NULL
)
GO
CREATE INDEX IX_岗位信息new_职能部门代号 ON 岗位信息new (职能部门代号)
GO
CREATE INDEX IX_岗位信息new_工号 ON 岗位信息new (工号)
GO
CREATE TABLE 岗位员工new (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    员工代号 NVARCHAR(20) NOT NULL,
    岗位代号 NVARCHAR(20) NOT NULL,
    主要岗位 BIT NULL,
    入岗日期 DATETIME NULL,
    离岗日期 DATETIME NULL
)
GO
CREATE INDEX IX_岗位员工new_员工代号 ON 岗位员工new (员工代号)
GO
CREATE INDEX IX_岗位员工new_岗位代号 ON 岗位员工new (岗位代号)
GO

-- Organisation: managed estates and the departments that run them
CREATE TABLE 设置管理处 (
    GYD_DH NVARCHAR(20) NOT NULL PRIMARY KEY,
    GYD_Name NVARCHAR(100) NULL,
    对应部门代号 NVARCHAR(20) NULL,
    商用物业 INT NULL
)
GO
CREATE INDEX IX_设置管理处_对应部门代号 ON 设置管理处 (对应部门代号)
GO

-- Permissions: permission groups, their menu items and their grants to posts
CREATE TABLE [Group] (
    GroupID NVARCHAR(20) NOT NULL PRIMARY KEY,
    GroupName NVARCHAR(50) NULL,
    FileLevel INT NULL
)
GO
CREATE TABLE GroupPrivilege (
    GroupID NVARCHAR(20) NOT NULL,
    FormName NVARCHAR(100) NOT NULL,
    Popedom BIT NULL,
    CONSTRAINT PK_GroupPrivilege PRIMARY KEY (GroupID, FormName)
)
GO
CREATE TABLE 岗位权限设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    组代号 NVARCHAR(20) NOT NULL,
    岗位代号 NVARCHAR(20) NOT NULL,
    授权 BIT NULL
)
GO
CREATE INDEX IX_岗位权限设置_岗位代号 ON 岗位权限设置 (岗位代号)
GO
CREATE INDEX IX_岗位权限设置_组代号 ON 岗位权限设置 (组代号)
GO
CREATE TABLE 专项审核权限表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    类型 NVARCHAR(20) NOT NULL,
    部门代号 NVARCHAR(20) NULL,
    岗位代号 NVARCHAR(20) NULL
)
GO
CREATE INDEX IX_专项审核权限表_部门代号 ON 专项审核权限表 (部门代号)
GO

-- Delegation: a post hands one kind of approval to another post for a period
CREATE TABLE 权限委托设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    岗位 NVARCHAR(20) NOT NULL,
    受委托岗位 NVARCHAR(20) NOT NULL,
    委托类型 NVARCHAR(50) NOT NULL,
    委托开始日期 DATETIME NOT NULL,
    委托结束日期 DATETIME NOT NULL
)
GO
CREATE INDEX IX_权限委托设置_受委托岗位 ON 权限委托设置 (受委托岗位)
GO

-- Settings: by name, by code, and each user's stock approval phrases
CREATE TABLE 系统设置表 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    名称 NVARCHAR(50) NOT NULL,
    值 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_系统设置表_名称 ON 系统设置表 (名称)
GO
CREATE TABLE SystemSetup (
    Code NVARCHAR(50) NOT NULL PRIMARY KEY,
    Value NVARCHAR(MAX) NULL
)
GO
CREATE TABLE 个性化设置 (
    ID INT IDENTITY(1,1) PRIMARY KEY,
    员工编号 NVARCHAR(20) NOT NULL,
    关联信息 NVARCHAR(500) NULL
)
GO
CREATE INDEX IX_个性化设置_员工编号 ON 个性化设置 (员工编号)
GO
